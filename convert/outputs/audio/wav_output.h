#pragma once

#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {

/// WAV files, written through libsndfile.
const OutputHandler& WavOutput();
/// The codec its writer is made with.
const SndfileCodec& WavCodec();

}  // namespace morsemid
