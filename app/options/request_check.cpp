#include "app/options/band_options.h"
#include "app/options/request_check.h"

#include <unistd.h>

#include <string>

#include "app/copy/koch_progress.h"
#include "app/decode/decode_options.h"
#include "app/stats/stats_options.h"
#include "app/options/option_help.h"
#include "app/options/output_options.h"
#include "app/sources/text_sources.h"
#include "convert/lessons/kinds/lesson_kinds.h"
#include "convert/timing/extra_word_space.h"
#include "convert/timing/farnsworth_timing.h"
#include "convert/timing/speed_curve.h"
#include "convert/outputs/output_settings.h"
#include "convert/outputs/output_table.h"
#include "convert/speech/spoken_words.h"
#include "convert/timing/speed_table.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

OptionProblem Problem(std::string option, std::string message) {
  return {std::move(option), std::move(message)};
}

bool DrawingSigns(const LessonKind& kind) { return kind.DrawsSigns(); }

std::optional<OptionProblem> SpeedProblem(const CommandLine& line) {
  if (line.wpm && line.cpm) {
    return Problem("--wpm", "give the speed once, with --wpm or with --cpm");
  }
  if (line.wpm && !kCommandLineWpmRange.Contains(*line.wpm)) {
    return Problem("--wpm", "--wpm " + line.Typed("--wpm") + ": the speed must be from " +
                                SpeedRangeText(kCommandLineWpmRange) + " words per minute");
  }
  if (line.cpm && !kCommandLineCpmRange.Contains(*line.cpm)) {
    return Problem("--cpm", "--cpm " + line.Typed("--cpm") + ": the speed must be from " +
                                SpeedRangeText(kCommandLineCpmRange) + " characters per minute");
  }
  return std::nullopt;
}

// The character speed the options give (they have passed SpeedProblem): a
// lesson printed without one counts its minutes at kPrintedLessonWpm. A
// text printed without one has no timing at all.
std::optional<int> GivenWpm(const CommandLine& line) {
  if (line.wpm) return line.wpm;
  if (line.cpm) return WpmFromCpm(*line.cpm);
  if (line.print && line.generated()) return kPrintedLessonWpm;
  return std::nullopt;
}

std::optional<OptionProblem> SpacingProblem(const CommandLine& line) {
  if (line.farnsworth) {
    const int overall = *line.farnsworth;
    const std::string option = "--farnsworth " + line.Typed("--farnsworth");
    if (!kCommandLineWpmRange.Contains(overall)) {
      return Problem("--farnsworth", option + ": the overall speed must be from " +
                                         SpeedRangeText(kCommandLineWpmRange) + " words per minute");
    }
    if (const auto wpm = GivenWpm(line)) {
      if (auto problem = FarnsworthProblem(line, *wpm)) return problem;
    }
    // On the screens the speed box chooses the characters' speed, up to its
    // own highest: an overall speed above that could never apply.
    if (!line.batch() && overall > kScreenWpmRange.highest) {
      return Problem("--farnsworth", option + ": the speed box goes up to " +
                                         std::to_string(kScreenWpmRange.highest) +
                                         " words per minute; give a faster speed with --wpm or "
                                         "--cpm");
    }
  }
  if (line.word_space && (*line.word_space < 0 || *line.word_space > kMaxExtraWordSpace)) {
    return Problem("--word-space", "--word-space " + line.Typed("--word-space") +
                                       ": the extra space between words must be from 0 to " +
                                       std::to_string(kMaxExtraWordSpace) + " units");
  }
  return std::nullopt;
}

// --ramp TO and --ramp-step N:MINUTES: one speed curve, each end within
// the speeds the command line takes.
std::optional<OptionProblem> RampProblem(const CommandLine& line) {
  if (line.ramp && line.ramp_step_wpm) {
    return Problem("--ramp", "--ramp ramps to one speed, --ramp-step steps the speed: give one of "
                             "them");
  }
  if (line.ramp) {
    const bool cpm = line.cpm.has_value();
    const SpeedRange& range = cpm ? kCommandLineCpmRange : kCommandLineWpmRange;
    if (!range.Contains(*line.ramp)) {
      return Problem("--ramp", "--ramp " + line.Typed("--ramp") + ": the speed to ramp to must be from " +
                                   SpeedRangeText(range) +
                                   (cpm ? " characters per minute" : " words per minute"));
    }
  }
  if (line.ramp_step_wpm) {
    const std::string option = "--ramp-step " + line.Typed("--ramp-step");
    if (*line.ramp_step_wpm < -kMostRampStepWpm || *line.ramp_step_wpm > kMostRampStepWpm) {
      return Problem("--ramp-step", option + ": the step must be from " +
                                        RangeText(-kMostRampStepWpm, kMostRampStepWpm) +
                                        " words per minute");
    }
    if (!(*line.ramp_step_minutes >= kFewestRampStepMinutes &&
          *line.ramp_step_minutes <= kMostRampStepMinutes)) {
      return Problem("--ramp-step", option + ": the minutes between steps must be from " +
                                        NumberText(kFewestRampStepMinutes) + " to " +
                                        NumberText(kMostRampStepMinutes));
    }
  }
  return std::nullopt;
}

// --copy: the copy is typed on the terminal's screen, and the text is
// played, not written. --weak weights the groups a text source generates.
std::optional<OptionProblem> CopyProblem(const CommandLine& line) {
  // A text of the user's own, callsigns or words have no groups to weight.
  if (line.weak && !line.lesson.Draws(LessonDraws::kSigns) &&
      !line.lesson.Draws(LessonDraws::kChosenSigns)) {
    return Problem("--weak", "--weak weights generated groups to the signs last missed: give " +
                                 LessonKindOptions(DrawingSigns, true));
  }
  if (line.hide && (!line.play || !line.generated() || !line.batch() || line.copy)) {
    return Problem("--hide", "--hide keeps back the groups of a generated lesson played without "
                             "the screens: give it with --play, --wpm N (or --cpm N) and a lesson");
  }
  if (line.head_copy && !line.copy) {
    return Problem("--head-copy", "--head-copy hides the copy of a copy check: give --copy");
  }
  if (!line.copy) return std::nullopt;
  if (line.print || line.output || line.format) {
    return Problem("--copy", "--copy plays the text and writes no file: it takes neither -o, "
                             "--format nor --print");
  }
  if (const TextSourceRow& source = SourceOf(line); source.takes_the_keyboard) {
    return Problem(std::string(source.shown_option),
                   std::string(source.name) + ": the copy check takes the keyboard; give " + CopySourcesText());
  }
  if (line.batch() && SourceOf(line).origin().names_a_file && line.names.empty()) {
    return Problem("--copy", "--copy with --wpm or --cpm needs " + CopySourcesText());
  }
  return std::nullopt;
}

bool Course(const LessonKind& kind) { return kind.course; }

// --pass: the mark a copy of a course's lesson passes at, which the step
// reached follows and a copy check's result tells.
std::optional<OptionProblem> PassProblem(const CommandLine& line) {
  if (!line.pass) return std::nullopt;
  if (*line.pass < kFewestPassPercent || *line.pass > kMostPassPercent) {
    return Problem("--pass", "--pass " + line.Typed("--pass") + ": the pass mark must be from " +
                                 RangeText(kFewestPassPercent, kMostPassPercent) + " per cent");
  }
  const LessonKind* kind = line.lesson.kind();
  if (kind == nullptr || !kind->course || (!line.lesson.Reached() && !line.copy)) {
    return Problem("--pass", "--pass is the mark a copy of a Koch lesson passes at: give " +
                                 LessonKindOptions(Course) + " auto, or a lesson with --copy");
  }
  return std::nullopt;
}

// Once the rest of the line is right: the copy is typed on the terminal.
std::optional<OptionProblem> CopyTerminalProblem(const CommandLine& line) {
  if (line.copy && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    return Problem("--copy", "--copy needs a terminal: the copy is typed on its screen");
  }
  if (line.drill() && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    return Problem("--drill", "--drill needs a terminal: each sign is typed on its screen");
  }
  return std::nullopt;
}

// The text's source: its own check (--text and `-` give a text without a
// name: nothing to derive an output's name from, and the screens need the
// keyboard the standard input may be).
std::optional<OptionProblem> TextProblem(const CommandLine& line) {
  // The screens own the terminal the standard output is.
  if (line.output && *line.output == "-" && !line.batch()) {
    return Problem("-o", "-o - is for runs without a screen: give --wpm N or --cpm N");
  }
  const TextSourceRow& source = SourceOf(line);
  return source.check != nullptr ? source.check(line) : std::nullopt;
}

// --speak: the words said in an audio file, by a voice espeak-ng has.
std::optional<OptionProblem> SpeakProblem(const CommandLine& line) {
  if (!line.speak) {
    if (line.voice) return Problem("--voice", "--voice goes with --speak");
    return std::nullopt;
  }
  if (line.print) return Problem("--speak", "--speak says the words in an audio file, not with --print");
  if (ChosenFormat(line).Takes(Setting::kRate) == nullptr) {
    return Problem("--speak", "--speak says the words in an audio file: give --format " +
                                  FormatsTaking(Setting::kRate));
  }
  return SpeechProblem(line.voice.value_or(std::string(kDefaultVoice)));
}

// --repeat N: how often each word is keyed.
std::optional<OptionProblem> RepeatProblem(const CommandLine& line) {
  if (line.repeat && !(*line.repeat >= kFewestRepeats && *line.repeat <= kMostRepeats)) {
    return Problem("--repeat", "--repeat " + line.Typed("--repeat") +
                                   ": each word is keyed " +
                                   morsemid::RangeText(kFewestRepeats, kMostRepeats) + " times");
  }
  return std::nullopt;
}

// `-o -`: an output that can go into a pipe as it is made, and not into a
// terminal, where its bytes would only garble the screen.
std::optional<OptionProblem> StreamProblem(const CommandLine& line) {
  if (!line.output || *line.output != "-") return std::nullopt;
  const OutputHandler& handler = ChosenFormat(line);
  if (!handler.streams) {
    return Problem("-o", "-o -: " + std::string(handler.description) +
                             " cannot be written to a pipe; the formats that can are " +
                             StreamingFormatNames());
  }
  if (isatty(STDOUT_FILENO)) {
    return Problem("-o", "-o -: the standard output is a terminal; redirect it to a file or a "
                         "pipe");
  }
  return std::nullopt;
}

std::optional<OptionProblem> DestinationProblem(const CommandLine& line) {
  if (line.print && (line.output || line.format)) {
    return Problem("--print", "--print writes no file: it takes neither -o nor --format");
  }
  if (line.play && line.print) {
    return Problem("--play", "--play sounds the text, --print prints it: give one of them");
  }
  if (line.play && line.format && !line.output) {
    return Problem("--play", "--play writes no file: give --format only with -o PATH, to write "
                             "one as well");
  }
  const OutputHandler* named = line.format ? HandlerNamed(*line.format) : nullptr;
  if (line.format && named == nullptr) {
    return Problem("--format", "--format " + *line.format + ": the format must be one of " +
                                   FormatNames());
  }
  if (!line.output) return std::nullopt;
  const OutputHandler* by_extension = HandlerForExtension(*line.output);
  if (named == nullptr && by_extension == nullptr) {
    return Problem("-o", "-o " + *line.output + ": the extension names no format; end the name in " +
                             ExtensionsText() + ", or give --format");
  }
  // A name of another output's kind would hold what its extension does not
  // say: "x.mp3" full of WAV data.
  if (named != nullptr && by_extension != nullptr && !HasExtensionOf(*named, *line.output)) {
    return Problem("-o", "-o " + *line.output + ": the extension is that of " +
                             std::string(by_extension->name) + ", but --format is " +
                             std::string(named->name) + "; end the name in " +
                             ExtensionsText(*named) + " or leave out --format");
  }
  return std::nullopt;
}

// The given settings, each with whether it was typed.
struct GivenSetting {
  Setting setting;
  bool given;
};

// The message of a settings check, with the value as it was typed.
OptionProblem AsTyped(OptionProblem problem, const CommandLine& line) {
  const std::string typed = line.Typed(problem.option);
  const std::string prefix = problem.option + " ";
  const std::size_t colon = problem.message.find(':');
  if (!typed.empty() && problem.message.starts_with(prefix) && colon != std::string::npos &&
      colon > prefix.size()) {
    problem.message = prefix + typed + problem.message.substr(colon);
  }
  return problem;
}

std::optional<OptionProblem> SettingsProblem(const CommandLine& line) {
  if (line.jobs && !(*line.jobs >= 1 && *line.jobs <= kMaxJobs)) {
    return Problem("--jobs", "--jobs " + line.Typed("--jobs") + ": the threads must be from 1 to " +
                                 std::to_string(kMaxJobs));
  }
  const OutputHandler& handler = ChosenFormat(line);
  for (const GivenSetting& given :
       {GivenSetting{Setting::kTone, line.tone_hz.has_value()},
        GivenSetting{Setting::kRate, line.sample_rate.has_value()},
        GivenSetting{Setting::kRise, line.rise_ms.has_value()},
        GivenSetting{Setting::kBitrate, line.bitrate_kbps.has_value()}}) {
    if (given.given && handler.Takes(given.setting) == nullptr) {
      const std::string option(OptionOf(given.setting));
      return Problem(option, option + " does not apply to " + std::string(handler.description) +
                                 ": give --format " + FormatsTaking(given.setting));
    }
  }
  if (auto problem = CheckSettings(handler, SettingsFrom(line, handler))) {
    return AsTyped(std::move(*problem), line);
  }
  return std::nullopt;
}

}  // namespace

std::optional<OptionProblem> FarnsworthProblem(const CommandLine& line, int wpm) {
  if (!line.farnsworth || OverallSpeedFits(wpm, *line.farnsworth)) return std::nullopt;
  return Problem("--farnsworth", "--farnsworth " + line.Typed("--farnsworth") +
                                     ": the overall speed must not be above the speed of the "
                                     "characters, " + std::to_string(wpm) + " words per minute");
}

std::optional<OptionProblem> CheckCommandLine(const CommandLine& line) {
  // Showing the history or reading back converts nothing: the checks of
  // an output do not apply.
  if (auto problem = StatsOptionsProblem(line)) return problem;
  if (line.statistics.asked()) return std::nullopt;
  if (auto problem = DecodeOptionsProblem(line)) return problem;
  if (line.decoding.asked()) return std::nullopt;
  if (auto problem = SpeedProblem(line)) return problem;
  if (auto problem = SpacingProblem(line)) return problem;
  if (auto problem = RampProblem(line)) return problem;
  if (auto problem = DestinationProblem(line)) return problem;
  if (auto problem = CopyProblem(line)) return problem;
  if (auto problem = PassProblem(line)) return problem;
  if (auto problem = CaptionOptionsProblem(line)) return problem;
  if (auto problem = ChapterOptionsProblem(line)) return problem;
  if (auto problem = BandOptionsProblem(line)) return problem;
  if (auto problem = LessonOptionsProblem(line)) return problem;
  if (auto problem = SpeakProblem(line)) return problem;
  if (auto problem = RepeatProblem(line)) return problem;
  if (auto problem = TextProblem(line)) return problem;
  if (auto problem = SettingsProblem(line)) return problem;
  if (auto problem = CopyTerminalProblem(line)) return problem;
  return StreamProblem(line);
}

}  // namespace morsemid
