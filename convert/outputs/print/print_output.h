#pragma once

#include "convert/outputs/output_handler.h"

namespace morsemid {

/// --print: the code as dots and dashes on standard output, no file.
const OutputHandler& PrintOutput();

}  // namespace morsemid
