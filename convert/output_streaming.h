#pragma once

#include <string>

#include "convert/output_format.h"

namespace morsemid {

/// Whether the format can be written to a pipe (`-o -`): every byte in
/// order, nothing sought back over. The MIDI and WAV files know their
/// lengths before the first byte. The formats libsndfile writes do not:
/// it writes them through a seekable file (FLAC's STREAMINFO would lack
/// the number of samples, MP3 its length, the encoder's padding then
/// decoded as sound).
bool Streams(const OutputFormat& format);

/// The names of the formats that stream, for a message: "mid or wav".
std::string StreamingFormatNames();

}  // namespace morsemid
