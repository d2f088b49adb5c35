#pragma once

#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {

/// FLAC files, encoded by libFLAC (on every core for a long recording).
const OutputHandler& FlacOutput();
/// The codec its writer is made with.
const SndfileCodec& FlacCodec();

}  // namespace morsemid
