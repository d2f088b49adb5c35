/*
 * Checks the two caption options once the line has been read, then carries them into the
 * conversion request. CaptionOptionsProblem must have passed before ApplyCaptionOptions runs,
 * because the latter dereferences the parsed delay without testing it. The values stay text until
 * then, so a refusal can quote what was typed.
 */
#include "app/options/caption_options.h"

#include <charconv>
#include <cmath>

#include "app/options/command_line.h"
#include "app/options/output_options.h"
#include "convert/outputs/output_table.h"

namespace morsemid {
namespace {

std::optional<double> Seconds(const std::string& text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // from_chars also reads "inf" and "nan"; a NaN would pass the range check, since both of its
  // comparisons are false for it. "2s" is refused because reading stops before the end.
  if (error != std::errc() || stop != end || text.empty() || !std::isfinite(seconds)) {
    return std::nullopt;
  }
  return seconds;
}

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

}  // namespace

std::optional<OptionProblem> CaptionOptionsProblem(const CommandLine& line) {
  const CaptionOptions& options = line.captions;
  if (!options.format) {
    // A delay without a format would have no captions to shift, so it is refused rather than
    // ignored.
    if (options.delay) return Problem("--captions-delay", "--captions-delay goes with --captions");
    return std::nullopt;
  }
  const std::string option = "--captions " + *options.format;
  if (!CaptionFormatNamed(*options.format)) {
    return Problem("--captions", option + ": the format must be " + std::string(kCaptionFormatNames));
  }
  if (line.print) return Problem("--captions", option + ": captions go beside an audio file, not with --print");
  // A format that takes no sample rate counts as not being audio.
  if (ChosenFormat(line).Takes(Setting::kRate) == nullptr) {
    return Problem("--captions", option + ": captions go beside an audio file: give --format " +
                                     FormatsTaking(Setting::kRate));
  }
  // The caption file goes beside the audio file, which a pipe is not.
  if (line.output && *line.output == "-") {
    return Problem("--captions", option + ": captions go beside an audio file, not with -o -");
  }
  if (options.delay) {
    const std::optional<double> delay = Seconds(*options.delay);
    if (!delay || *delay < 0 || *delay > kLongestCaptionDelay) {
      return Problem("--captions-delay", "--captions-delay " + *options.delay + ": the delay must be from 0 to " +
             std::to_string(static_cast<int>(kLongestCaptionDelay)) + " seconds");
    }
  }
  return std::nullopt;
}

void ApplyCaptionOptions(const CommandLine& line, ConversionRequest& request) {
  const CaptionOptions& options = line.captions;
  // Cleared first, so that a request used before keeps no captions from an earlier line.
  request.captions.reset();
  request.captions_delay = 0;
  if (!options.format) return;
  request.captions = CaptionFormatNamed(*options.format);
  if (options.delay) request.captions_delay = *Seconds(*options.delay);
}

}  // namespace morsemid
