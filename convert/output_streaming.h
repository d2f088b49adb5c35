#pragma once

#include <string>

#include "convert/output_format.h"

namespace morsemid {

/// Whether the format can be written to a pipe (`-o -`): every byte in
/// order, nothing sought back over. The MIDI and WAV files know their
/// lengths before the first byte; Ogg Vorbis and Ogg Opus are written as
/// they are encoded. FLAC (whose STREAMINFO would lack the number of
/// samples) and MP3 (whose length a pipe would leave out, the encoder's
/// padding then decoded as sound) are not.
bool Streams(const OutputFormat& format);

/// The names of the formats that stream, for a message: "mid, wav, ogg
/// or opus".
std::string StreamingFormatNames();

}  // namespace morsemid
