#pragma once

#include <optional>
#include <string>

#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// Reading Morse back, as typed: --decode FILE (an audio file, key events
/// in FILE.events, or - for a WAV on the standard input).
struct DecodeOptions {
  std::optional<std::string> decode;

  bool asked() const { return decode.has_value(); }
};

/// What is wrong with the decoding options of `line`, or nothing: --decode
/// takes no NAME and writes no file (neither -o, --format nor --play), and
/// of the other options only --tone (the pitch to look near, in the range
/// of every tone the program writes) and --print (the dots and dashes
/// instead of the text); `-` not from a terminal. Part of CheckCommandLine.
std::optional<OptionProblem> DecodeOptionsProblem(const CommandLine& line);

}  // namespace morsemid
