#pragma once

#include <optional>
#include <string>

#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// Reading Morse back, as typed: --decode FILE (an audio file, key events
/// in FILE.events, or - for a WAV on the standard input); the sending
/// coach's report with --score, against --expect TEXT or --expect-file
/// FILE, as JSON with --json.
struct DecodeOptions {
  std::optional<std::string> decode;
  bool score = false;
  std::optional<std::string> expect;
  std::optional<std::string> expect_file;
  bool json = false;

  bool asked() const { return decode.has_value(); }
};

/// What is wrong with the decoding options of `line`, or nothing: --decode
/// takes no NAME and writes no file (neither -o, --format nor --play), and
/// of the other options only --tone (the pitch to look near, in the range
/// of every tone the program writes), --print (the dots and dashes
/// instead of the text) and the report's; --expect, --expect-file (not
/// both) and --json go with --score, and --score not with --print; `-`
/// not from a terminal. Part of CheckCommandLine.
std::optional<OptionProblem> DecodeOptionsProblem(const CommandLine& line);

/// The longest --expect-file read, in bytes.
inline constexpr std::size_t kLongestExpectedText = 1 << 20;

}  // namespace morsemid
