#pragma once

#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {

/// Ogg Vorbis files, written through libsndfile.
const OutputHandler& VorbisOutput();
/// The codec its writer is made with.
const SndfileCodec& VorbisCodec();

}  // namespace morsemid
