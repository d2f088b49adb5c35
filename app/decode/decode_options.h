#pragma once

#include <optional>
#include <string>

#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// Reading Morse back, as typed: --decode FILE (an audio file, key events
/// in FILE.events, or - for a WAV on the standard input), or --listen (the
/// sound server's recording, from --source NAME); the sending coach's
/// report with --score, against --expect TEXT or --expect-file FILE, as
/// JSON with --json.
struct DecodeOptions {
  std::optional<std::string> decode;
  bool listen = false;
  std::optional<std::string> source;
  bool score = false;
  std::optional<std::string> expect;
  std::optional<std::string> expect_file;
  bool json = false;

  bool asked() const { return decode.has_value() || listen; }
  /// The option that asks for the reading back, for the messages.
  const char* asking() const { return listen ? "--listen" : "--decode"; }
};

/// What is wrong with the decoding options of `line`, or nothing: one of
/// --decode and --listen, which take no NAME and write no file (neither
/// -o, --format nor --play), and of the other options only --tone (the
/// pitch to look near, in the range of every tone the program writes),
/// --print (the dots and dashes instead of the text), the report's and
/// (with --listen) --source, a name of the server's; --expect,
/// --expect-file (not both) and --json go with --score, and --score not
/// with --print; `-` not from a terminal. Part of CheckCommandLine.
std::optional<OptionProblem> DecodeOptionsProblem(const CommandLine& line);

/// The longest --expect-file read, in bytes.
inline constexpr std::size_t kLongestExpectedText = 1 << 20;

}  // namespace morsemid
