#pragma once

#include <optional>
#include <string>

#include "convert/convert_file.h"
#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// --captions FORMAT and --captions-delay S as typed, checked once the
/// whole command line is read.
struct CaptionOptions {
  std::optional<std::string> format;
  std::optional<std::string> delay;
};

/// What is wrong with the caption options of `line` (whose output options
/// passed), or nothing: a format of kCaptionFormatNames, for an audio file
/// (not MIDI, not --print, not -o -), a delay of 0 to kLongestCaptionDelay
/// seconds, and only with --captions. Part of CheckCommandLine.
std::optional<OptionProblem> CaptionOptionsProblem(const CommandLine& line);

/// Puts the caption options (which passed) into `request`.
void ApplyCaptionOptions(const CommandLine& line, ConversionRequest& request);

}  // namespace morsemid
