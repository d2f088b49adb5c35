#pragma once

#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {

/// MP3 files, written through libsndfile.
const OutputHandler& Mp3Output();
/// The codec its writer is made with.
const SndfileCodec& Mp3Codec();

}  // namespace morsemid
