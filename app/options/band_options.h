#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;
struct ConversionRequest;

/// Takes the value of a condition of the band (--snr DB, --qsb RATE, ...:
/// a row of the table of conditions) or of --noise, or refuses the line.
void TakeBandCondition(CommandLine& line, std::string_view option, const std::string& value);

/// The usage text of a condition's option, from its row: what it does, its
/// range and its default.
std::string BandConditionUsage(std::string_view option);

/// What is wrong with the band's conditions of `line`, or nothing: each
/// value within its row's range (--qrm a whole number), --noise only with
/// --snr, and the conditions only where there is sound (neither a MIDI
/// file nor --print). Part of CheckCommandLine.
std::optional<OptionProblem> BandOptionsProblem(const CommandLine& line);

/// Carries the conditions into the request's settings with their seed
/// (--seed, or drawn afresh) and the summary they are named by.
void ApplyBandOptions(const CommandLine& line, ConversionRequest& request);

}  // namespace morsemid
