// The command line, any arguments in (NUL bytes part them): either a
// refusal with its reason, or names as the rules give them. The input name
// ends in ".TXT" when it is accepted, the output name is the file's own
// name up to its first point then "MID", and the folders before the last
// '/' stay exactly as typed: only the file's own name is upper-cased, and
// only its first blank may have become a point.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/options/command_line.h"
#include "app/options/output_options.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The folders of a name: everything up to and including its last '/'.
std::string Folders(const std::string& name) {
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// `own` is the typed own name `typed` with its trailing blanks dropped,
// at most its first blank made a point, and perhaps ".TXT" added.
bool OwnNameFromTyped(std::string typed, const std::string& own) {
  typed.erase(typed.find_last_not_of(' ') + 1);
  const auto blank = typed.find(' ');
  if (blank != std::string::npos && blank < own.size() && own[blank] == '.') typed[blank] = '.';
  return own == typed || own == typed + ".TXT";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size && arguments.size() <= 16; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[i]));
    }
  }
  using morsemid::CommandLine;
  const CommandLine line = morsemid::ParseCommandLine(arguments);
  if (line.action == CommandLine::Action::kUsageError) {
    FUZZ_CHECK(!line.error.empty());
    return 0;
  }
  if (line.action != CommandLine::Action::kRun) return 0;
  FUZZ_CHECK(!(line.wpm && line.cpm));
  // A line that passed its one check holds values within their ranges, and
  // an output name of its format's own kind (or of no known kind).
  FUZZ_CHECK(!line.wpm || morsemid::kCommandLineWpmRange.Contains(*line.wpm));
  FUZZ_CHECK(!line.cpm || morsemid::kCommandLineCpmRange.Contains(*line.cpm));
  if (line.output && !line.print) {
    const morsemid::OutputHandler& format = morsemid::ChosenFormat(line);
    FUZZ_CHECK(morsemid::HasExtensionOf(format, *line.output) ||
               morsemid::HandlerForExtension(*line.output) == nullptr);
  }

  const std::string typed = morsemid::TypedName(line.names);
  const std::string name = morsemid::CommandLineName(line.names);
  FUZZ_CHECK(typed.empty() || typed.front() != ' ');
  FUZZ_CHECK(name.size() == typed.size());
  // The letters of the file's own name upper-cased, the folders as typed.
  const std::size_t own_start = Folders(typed).size();
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char t = typed[i];
    const bool upper = i >= own_start && t >= 'a' && t <= 'z';
    FUZZ_CHECK(name[i] == (upper ? static_cast<char>(t - 'a' + 'A') : t));
  }
  if (name.empty()) return 0;  // the menu

  const morsemid::FileNames names = morsemid::NamesFromCommandLine(name);
  FUZZ_CHECK(names.accepted == (EndsWith(names.input, ".TXT") &&
                                names.input.size() - Folders(names.input).size() >= 4));
  FUZZ_CHECK(EndsWith(names.output, ".MID"));
  // The folders exactly as typed, in the input and the output alike.
  const std::string folders = Folders(names.input);
  FUZZ_CHECK(folders == Folders(typed));
  FUZZ_CHECK(Folders(names.output) == folders);
  // In the file's own name, at most its first blank became a point.
  const std::string own = names.input.substr(folders.size());
  FUZZ_CHECK(OwnNameFromTyped(name.substr(folders.size()), own));
  // The output: the file's own name up to its first point, then "MID".
  const auto point = own.find('.');
  const std::string stem = point == std::string::npos ? own + "." : own.substr(0, point + 1);
  FUZZ_CHECK(names.output == folders + stem + "MID");
  return 0;
}
