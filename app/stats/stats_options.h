#pragma once

#include <optional>
#include <string>

#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// The history shown: --stats prints it, --svg FILE charts it in FILE
/// (or, with -, on the standard output).
struct StatsOptions {
  bool stats = false;
  std::optional<std::string> svg;

  bool asked() const { return stats; }
};

/// What is wrong with the statistics' options of `line`, or nothing:
/// --svg goes with --stats and needs a name; --stats takes no NAME and no
/// other option but the configuration's (it reads the history, and writes
/// nothing else). Part of CheckCommandLine.
std::optional<OptionProblem> StatsOptionsProblem(const CommandLine& line);

}  // namespace morsemid
