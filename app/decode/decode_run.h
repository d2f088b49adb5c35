#pragma once

#include <ostream>

namespace morsemid {

struct CommandLine;

/// --decode and --listen: the recording (or the sound server's, until Esc
/// or a signal) read back, its text (or with --print its dots and dashes)
/// on `out` as it is read, a line ending it. A recording that cannot be
/// read is said on `err` (status 255); a failed write to `out` is status 1.
int RunDecode(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace morsemid
