#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morsemid {

/// What the arguments ask for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  /// The speed of a batch run (no screen): `--wpm N` or `--cpm N`.
  std::optional<int> wpm;
  std::optional<int> cpm;
  /// The arguments that are not options, in order.
  std::vector<std::string> names;
  /// What was wrong, for kUsageError.
  std::string error;

  bool batch() const { return wpm.has_value() || cpm.has_value(); }
};

/// Reads the arguments (without the program's name). Options come out
/// first; `--` ends them.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// CommandLineName: the names joined with one blank each, leading blanks
/// dropped and the letters a to z upper-cased; everything else as typed.
/// Empty selects the menu of the current directory.
std::string CommandLineName(const std::vector<std::string>& names);

/// The two file names a command-line name gives, and whether the input
/// name is accepted (it must end in ".TXT").
struct FileNames {
  std::string input;
  std::string output;
  bool accepted = false;
};

/// InputName and OutputName from CommandLineName: trailing blanks removed,
/// the first blank made a point; without a point ".TXT" and ".MID" are
/// added, with one the output is everything up to and including the first
/// point, then "MID".
FileNames NamesFromCommandLine(const std::string& command_line_name);

/// The usage text of --help.
std::string UsageText();

}  // namespace morsemid
