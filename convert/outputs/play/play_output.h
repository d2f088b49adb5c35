#pragma once

#include "convert/outputs/output_handler.h"

namespace morsemid {

/// The sound server as an output (--play): the Morse heard at once, the
/// samples an audio file would hold, at --tone, --rate and --rise. It
/// writes no file, so it is no --format.
const OutputHandler& PlayOutput();

}  // namespace morsemid
