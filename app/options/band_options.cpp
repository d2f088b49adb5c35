/*
 * Takes the options for band conditions from the command line to the sound settings.
 * TakeBandCondition parses one value into line.band, BandOptionsProblem checks ranges and
 * combinations, and ApplyBandOptions adds the band stage to the request. Apart from --noise, which
 * names a colour, the options come from the BandConditionRows table, whose rows give the field,
 * limits and help text.
 */
#include "app/options/band_options.h"

#include <charconv>
#include <cmath>

#include "app/options/command_line.h"
#include "app/options/output_options.h"
#include "convert/band/band_chain.h"
#include "convert/outputs/output_handler.h"
#include "core/message_text.h"

namespace morsemid {
void TakeBandCondition(CommandLine& line, std::string_view option, const std::string& value) {
  if (option == "--noise") {
    const std::optional<NoiseColour> colour = NoiseColourNamed(value);
    if (!colour) {
      line.action = CommandLine::Action::kUsageError;
      line.error = "--noise: unknown colour '" + value + "' (" + std::string(kNoiseColourNames) + ")";
      return;
    }
    line.band.noise = colour;
    return;
  }
  // The row is used unchecked, so any option but --noise must be one the table knows.
  const BandConditionRow& row = *BandConditionNamed(option);
  double number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // from_chars ignores the locale and stops at the first character that does not fit, so "12dB"
  // fails because stop is not the end. It also accepts "inf" and "nan", which the last test turns
  // away. Ranges are left to BandOptionsProblem.
  if (value.empty() || stop != end || error != std::errc() || !std::isfinite(number)) {
    line.action = CommandLine::Action::kUsageError;
    line.error = std::string(option) + " needs a number, not '" + value + "'";
    return;
  }
  line.band.*row.field = number;
}

std::string BandConditionUsage(std::string_view option) {
  if (option == "--noise") {
    return "the noise of --snr: " + std::string(kNoiseColourNames) + " (default white)";
  }
  const BandConditionRow& row = *BandConditionNamed(option);
  std::string text = std::string(row.help) + " (" + RangeText(row);
  // A row with a fallback of 5 ends in "; default 5)", one without in "; default: none)".
  text += row.fallback ? "; default " + NumberText(*row.fallback) + ")" : "; default: none)";
  return text;
}

std::optional<OptionProblem> BandOptionsProblem(const CommandLine& line) {
  const BandConditions& band = line.band;
  for (const BandConditionRow& row : BandConditionRows()) {
    const std::optional<double>& value = band.*row.field;
    if (!value) continue;
    // True at once for a row that takes fractions; otherwise 3 passes and 2.5 does not, as its
    // floor is 2. Both limits are themselves allowed.
    const bool whole = !row.whole || *value == std::floor(*value);
    if (*value < row.lowest || *value > row.highest || !whole) {
      return OptionProblem{std::string(row.option),
                           std::string(row.option) + " " + line.Typed(row.option) + ": give " +
                               (row.whole ? "a whole number" : "a number") + " from " + RangeText(row)};
    }
  }
  // Tested before the early return below, so a colour without --snr is reported whatever any()
  // makes of it.
  if (band.noise && !band.snr_db) return OptionProblem{"--noise", "--noise goes with --snr"};
  if (!band.any()) return std::nullopt;
  const OutputHandler& format = ChosenFormat(line);
  // A format counts as audio when it writes a file and takes a sample rate; playing, the copy
  // check and the drill sound whatever the format.
  const bool sounds = line.play || line.copy || line.drill() || (format.writes_file() && format.Takes(Setting::kRate) != nullptr);
  if (line.print || !sounds) {
    return OptionProblem{"--format", "the band's conditions are heard: give an audio output, "
                                     "--play or --copy (not " +
                                         std::string(line.print ? "--print" : format.description) +
                                         ")"};
  }
  return std::nullopt;
}

void ApplyBandOptions(const CommandLine& line, ConversionRequest& request) {
  // A copy, so the seed set below does not change the command line.
  BandConditions band = line.band;
  if (!band.any()) return;
  band.seed = line.Seed();
  request.settings.stages.push_back(BandStage(band));
  // The summary reads the tone and sample rate from the request, so both must be settled before
  // this call.
  request.settings.comment =
      BandSummary(band, request.settings.tone_hz, request.settings.sample_rate);
}

}  // namespace morsemid
