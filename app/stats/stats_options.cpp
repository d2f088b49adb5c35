/*
 * Checks the options around --stats and returns the first problem found, or nothing. Without
 * --stats, the one thing that can be wrong here is a stray --svg; with it, the file name, the
 * NAMEs and the other options are looked at in that order.
 */
#include "app/stats/stats_options.h"

#include <array>
#include <string_view>

#include "app/options/command_line.h"

namespace morsemid {
namespace {

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

// The options that go with --stats: its own, and those that choose the
// configuration.
constexpr std::array<std::string_view, 4> kWithStats = {"--stats", "--svg", "--config", "--no-config"};

bool GoesWithStats(std::string_view option) {
  for (const std::string_view allowed : kWithStats) {
    if (option == allowed) return true;
  }
  return false;
}

}  // namespace

std::optional<OptionProblem> StatsOptionsProblem(const CommandLine& line) {
  const StatsOptions& options = line.statistics;
  if (!options.asked()) {
    if (options.svg) return Problem("--svg", "--svg charts the history: give it with --stats");
    return std::nullopt;
  }
  // An empty name is refused here, while "-" passes: RunStats takes it as the standard output.
  if (options.svg && options.svg->empty()) return Problem("--svg", "--svg needs the name of a file");
  if (!line.names.empty()) return Problem("--stats", "--stats shows the history: it takes no NAME");
  // The list names what is allowed, so an option added to the program later is refused with
  // --stats until it is put in kWithStats.
  for (const std::string& option : line.options_given) {
    if (!GoesWithStats(option)) {
      return Problem("--stats", "--stats shows the history and converts nothing: it does not take " +
                                    (option == "--output" ? std::string("-o") : option));
    }
  }
  return std::nullopt;
}

}  // namespace morsemid
