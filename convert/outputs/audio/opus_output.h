#pragma once

#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {

/// Ogg Opus files, written through libsndfile.
const OutputHandler& OpusOutput();
/// The codec its writer is made with.
const SndfileCodec& OpusCodec();

}  // namespace morsemid
