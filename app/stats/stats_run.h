#pragma once

#include <functional>
#include <ostream>

#include "app/options/command_line.h"

namespace morsemid {

/// --stats: reads the history the environment (`variable`) names and
/// prints its statistics on `out`, or with --svg FILE writes their chart
/// into FILE (put in place once complete, never onto the history itself)
/// and says so on `out`; with --svg - the chart goes to `out`. An empty or
/// missing history is one plain line. A history that could be read only in
/// part is a warning on `err`, the rest still shown. Returns the exit
/// status: 0, 2 for a chart that would be the history, 255 for a chart
/// that could not be written.
int RunStats(const CommandLine& line, const std::function<const char*(const char*)>& variable,
             std::ostream& out, std::ostream& err);

}  // namespace morsemid
