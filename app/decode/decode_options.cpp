/*
 * Checks the options for reading Morse back and returns the first problem found, or nothing.
 * DecodeOptionsProblem settles the source, the names and the options that have no place beside a
 * reading, then leaves --score and its companions to ReportProblem. That helper also runs when no
 * reading is asked for, so a stray --expect or --json is still refused. The order of the checks
 * decides which message appears when several apply.
 */
#include "app/decode/decode_options.h"

#include <unistd.h>

#include <array>
#include <string_view>

#include "app/options/command_line.h"
#include "app/options/option_help.h"
#include "convert/outputs/output_settings.h"
#include "convert/timing/speed_table.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

// The options with a value that go with --decode (--config names the
// configuration, which every run may; --farnsworth the overall speed the
// report's gaps are measured for).
constexpr std::array<std::string_view, 7> kWithDecode = {"--decode", "--tone",   "--expect",    "--expect-file",
                                                         "--source", "--config", "--farnsworth"};

bool GoesWithDecode(std::string_view option) {
  for (const std::string_view allowed : kWithDecode) {
    if (option == allowed) return true;
  }
  return false;
}

// Splits on --score: without it the report's options are refused by name, with it they are checked
// against one another. --farnsworth counts by its typed text, so a speed that stands in
// line.farnsworth without having been typed is not refused.
std::optional<OptionProblem> ReportProblem(const DecodeOptions& options, const CommandLine& line) {
  const bool farnsworth = !line.Typed("--farnsworth").empty();
  if (!options.score) {
    // Without --decode or --listen, --farnsworth passes here, as it then sets no targets for a
    // report.
    if (farnsworth && options.asked()) {
      return Problem("--farnsworth", "--farnsworth with " + std::string(options.asking()) +
                                         " sets the targets of the gaps: it goes with --score");
    }
    if (options.expect) return Problem("--expect", "--expect goes with --score");
    if (options.expect_file) return Problem("--expect-file", "--expect-file goes with --score");
    if (options.json) return Problem("--json", "--json goes with --score");
    return std::nullopt;
  }
  if (line.print) return Problem("--score", "--score reports the keying of the text: it does not take --print");
  if (options.expect && options.expect_file) {
    return Problem("--expect", "give the text meant once, with --expect or with --expect-file");
  }
  if (options.expect_file && options.expect_file->empty()) {
    return Problem("--expect-file", "--expect-file needs the name of a file");
  }
  if (farnsworth && line.farnsworth && !kCommandLineWpmRange.Contains(*line.farnsworth)) {
    return Problem("--farnsworth", "--farnsworth " + line.Typed("--farnsworth") + ": the overall speed must be from " +
                                       SpeedRangeText(kCommandLineWpmRange) + " words per minute");
  }
  return std::nullopt;
}

}  // namespace

std::optional<OptionProblem> DecodeOptionsProblem(const CommandLine& line) {
  const DecodeOptions& options = line.decoding;
  if (!options.asked()) {
    if (options.score) return Problem("--score", "--score goes with --decode FILE or --listen");
    if (options.source) return Problem("--source", "--source names where --listen listens");
    // --score is known to be off here, so this reaches the first half of ReportProblem alone.
    return ReportProblem(options, line);
  }
  const std::string asking = options.asking();
  // asking() prefers --listen when both are given. Once this check has passed, one of the two is
  // set, and the messages below name the option really typed.
  if (options.decode && options.listen) {
    return Problem("--listen", "--listen reads the sound server's recording: it does not take --decode");
  }
  if (options.decode && options.decode->empty()) return Problem("--decode", "--decode needs the name of a recording");
  if (options.source && !options.listen) return Problem("--source", "--source names where --listen listens");
  if (options.source && options.source->empty()) return Problem("--source", "--source needs the name of a source");
  if (!line.names.empty()) {
    return Problem(asking, asking + (options.listen ? " reads the sound server's recording"
                                                    : " reads the recording it names") + ": it takes no NAME");
  }
  // Refuses typed options that kWithDecode does not list: --format beside --decode is named in the
  // message as it stands, while --output is shown by its short form. Switches such as --play are
  // tested after the loop.
  for (const auto& [option, value] : line.typed) {
    if (!GoesWithDecode(option)) {
      return Problem(asking, asking + " reads a recording back and writes none: it does not take " +
                                 (option == "--output" ? std::string("-o") : option));
    }
  }
  if (line.play || line.copy || line.weak || line.speak || line.generated()) {
    return Problem(asking, asking + " reads a recording back: it takes only --tone, --print and "
                                    "the report's options");
  }
  // Both bounds are themselves allowed. The test is written as "not inside" because a NaN fails
  // every comparison and would slip through a test for "below or above".
  if (line.tone_hz && !(*line.tone_hz >= kMinToneHz && *line.tone_hz <= kMaxToneHz)) {
    return Problem("--tone", "--tone " + line.Typed("--tone") + ": the pitch to look for must be from " +
                                 RangeText(NumberText(kMinToneHz), NumberText(kMaxToneHz)) + " Hz");
  }
  if (auto problem = ReportProblem(options, line)) return problem;
  // Asked last, once the options are known to agree. Just the name "-" means the standard input,
  // and a terminal there would leave the run waiting for someone to type a WAV file.
  if (options.decode && *options.decode == "-" && isatty(STDIN_FILENO)) {
    return Problem("--decode", "--decode -: the standard input is a terminal; pipe a WAV file in");
  }
  return std::nullopt;
}

}  // namespace morsemid
