#pragma once

#include <ostream>

#include "app/options/command_line.h"

namespace morsemid {

/// A conversion without a screen: `--wpm N NAME` or `--cpm N NAME`. The
/// same names and the same bytes as on the screen at that speed; no key
/// waits. One line on `out` when done (for an audio file: the format, the
/// speed, the playing time and the bytes), and one on `err` when characters
/// without Morse code were left out; every failure is one line on `err`. When `err` is a terminal (`err_is_terminal`), a conversion that
/// takes longer than half a second shows its progress there. Returns the
/// exit status.
int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err,
             bool err_is_terminal = false);

}  // namespace morsemid
