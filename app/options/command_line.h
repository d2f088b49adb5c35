#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options/caption_options.h"
#include "app/options/chapter_options.h"
#include "app/decode/decode_options.h"
#include "app/stats/stats_options.h"
#include "app/options/lesson_options.h"
#include "app/sources/text_sources.h"
#include "convert/band/band_conditions.h"
#include "convert/convert_file.h"
#include "convert/text/text_source.h"

namespace morsemid {

/// What the arguments ask for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  /// The speed of a batch run (no screen): `--wpm N` or `--cpm N`.
  std::optional<int> wpm;
  std::optional<int> cpm;
  /// The spacing: `--farnsworth S` (the overall speed) and `--word-space N`
  /// (extra units between words), for the screens and batch runs alike.
  std::optional<int> farnsworth;
  std::optional<int> word_space;
  /// A speed that changes along the text: `--ramp TO` (in the unit of
  /// --cpm when it gives the speed), `--ramp-step N:MINUTES`.
  std::optional<int> ramp;
  std::optional<int> ramp_step_wpm;
  std::optional<double> ramp_step_minutes;
  /// `--print`: the text as dots and dashes on standard output, no file.
  bool print = false;
  /// `--play`: the text heard at once through the sound server, beside
  /// the file of -o when one is named.
  bool play = false;
  /// The output: `--format FMT` and `-o PATH`; the tone of an audio file:
  /// `--tone HZ`, `--rate HZ`, `--rise MS`, `--bitrate KBPS`.
  std::optional<std::string> format;
  std::optional<std::string> output;
  std::optional<double> tone_hz;
  std::optional<int> sample_rate;
  std::optional<double> rise_ms;
  std::optional<int> bitrate_kbps;
  std::optional<int> jobs;
  /// --repeat N: each word keyed N times.
  std::optional<int> repeat;
  /// How the text is read: --extended, --encoding NAME, --long.
  TextReading reading;
  /// The options of the sources of text (--text WORDS), each with its
  /// value as given: the rows of the source table.
  std::vector<std::pair<const TextSourceRow*, std::string>> sources;
  /// `--copy`: the copy check (the text played without its echo, the copy
  /// typed and scored); `--weak`: generated groups weighted to the signs
  /// the last copy checks missed; `--head-copy`: the copy typed while the
  /// text sounds is kept hidden until it ends.
  bool copy = false;
  bool head_copy = false;
  /// `--hide`: a generated lesson played without the screens shows its
  /// groups only at the end, with its key.
  bool hide = false;
  bool weak = false;
  /// `--pass PERCENT`: the accuracy at which a copy of a Koch lesson
  /// passes it (kDefaultPassPercent without it).
  std::optional<int> pass;
  /// `--max-wpm N`: the fastest a drill's speed goes (--drill).
  std::optional<int> max_wpm;
  /// A generated lesson instead of a text file: the options of the lesson
  /// table's kinds (--koch, --groups, --calls, --words, --word-list) and
  /// what shapes them.
  LessonOptions lesson;
  /// Captions beside an audio file: --captions, --captions-delay.
  CaptionOptions captions;
  /// A book in chapters and its tags: --chapters, --split-minutes,
  /// --split-words, --album, --author.
  ChapterOptions book;
  /// The band's conditions the sound passes through: --snr, --noise,
  /// --bandwidth, --qsb, --flutter, --qrm, --qrn, --chirp.
  BandConditions band;
  /// Each word said aloud after it is keyed: --speak, --voice NAME.
  bool speak = false;
  std::optional<std::string> voice;
  /// Reading Morse back: --decode FILE.
  DecodeOptions decoding;
  /// The history shown: --stats, --svg FILE.
  StatsOptions statistics;
  /// The arguments that are not options, in order.
  std::vector<std::string> names;
  /// What was wrong, for kUsageError.
  std::string error;
  /// Each option given with a value, by its long name, and the value as
  /// typed: an option that takes one value is given once, and a message
  /// shows the value as it was typed.
  std::vector<std::pair<std::string, std::string>> typed;
  /// Each option typed on the command line, with a value or not, by its
  /// long name, in order.
  std::vector<std::string> options_given;
  mutable std::optional<std::uint64_t> drawn_seed;
  /// The configuration file: `--config FILE` names one, `--no-config`
  /// reads none.
  std::optional<std::string> config;
  bool no_config = false;
  /// The speed the configuration's `wpm` puts into the speed box first; it
  /// never makes a run one without a screen.
  std::optional<int> preset_wpm;
  /// The configuration file read, "" when none was.
  std::string config_read;
  /// Each option the configuration gave (not typed on the command line),
  /// by its long name, and where it stands: "FILE:LINE: key 'tone'".
  std::vector<std::pair<std::string, std::string>> configured;

  /// Where the configuration gave `option`, or "" when it did not.
  std::string ConfiguredAt(std::string_view option) const;
  /// A message about `option`, led by where the configuration gave it when
  /// it did: "FILE:LINE: key 'tone': --tone 5: ...".
  std::string Located(std::string_view option, const std::string& message) const;

  /// The value `option` (its long name, or -o) was given as typed, or "".
  std::string Typed(std::string_view option) const;

  /// What a run draws its lesson and its band's conditions from: --seed
  /// (which must have passed its check), or a seed drawn afresh once, the
  /// same for both, so that the seed the summary names makes the run again.
  std::uint64_t Seed() const;
  /// The pass mark of a Koch lesson's copy: --pass, or its default.
  int PassPercent() const;
  /// The value `source`'s option was given, or nothing when it was not.
  std::optional<std::string> Given(const TextSourceRow& source) const;

  /// A run without a screen: a speed is given, or the text is printed.
  bool batch() const { return wpm.has_value() || cpm.has_value() || print; }
  /// The name `-` alone: the text is the standard input.
  bool reads_standard_input() const { return names.size() == 1 && names[0] == "-"; }
  /// A lesson is generated instead of a text file read.
  bool generated() const { return lesson.asked(); }
  /// A drill of single signs on the screens (--drill).
  bool drill() const { return lesson.drill(); }
};

/// Reads the arguments (without the program's name). Options may stand
/// anywhere before `--`, which ends them; an option's value follows it as
/// the next argument or after "=" (`--wpm 12`, `--wpm=12`); an option
/// that takes a value is given once. A number too large for any range is
/// kept as the largest (or, negative, the smallest) there is, so that the
/// check says it is out of range. The whole line is then checked once
/// (CheckCommandLine): whatever it refuses is the usage error.
///
/// The configuration file (`--config FILE`, else the one at ConfigPath
/// from `variable`'s environment, unless `--no-config`) gives defaults for
/// the options it keeps that the arguments do not give; a problem with it,
/// or with a value it gave, is the usage error, naming its file and line.
/// Without an environment no configuration is read but the one named.
CommandLine ParseCommandLine(
    const std::vector<std::string>& arguments,
    const std::function<const char*(const char*)>& variable = [](const char*) -> const char* {
      return nullptr;
    });

/// Gives `option` (a long name) `value` as the command line would, without
/// counting it as typed twice. False when there is no such option.
bool ApplyOption(CommandLine& line, std::string_view option, const std::string& value);

/// The names joined with one blank each, leading blanks dropped, exactly
/// as typed otherwise.
std::string TypedName(const std::vector<std::string>& names);

/// The typed name with the letters a to z of the file's own name (after
/// the last '/') upper-cased; everything else, the folders too, as typed. Empty selects the menu of the current
/// directory.
std::string CommandLineName(const std::vector<std::string>& names);

/// The two file names a command-line name gives, and whether the input
/// name is accepted (it must end in ".TXT").
struct FileNames {
  std::string input;
  std::string output;
  bool accepted = false;
};

/// InputName and OutputName from a command-line name: trailing blanks
/// removed. The file's own name (after the last '/') decides: its first
/// blank is made a point, without a point ".TXT" is added; the output is
/// that name up to and including its first point, then "MID". The folders
/// before it are kept as typed, blanks and points included.
FileNames NamesFromCommandLine(const std::string& command_line_name);

/// Carries the spacing options and the speed ramp into `request`, once its
/// speed is set and the options have passed FarnsworthProblem at it. A
/// Farnsworth speed equal to the character speed is the standard spacing;
/// a ramp to that speed, or a step of 0, is a steady speed.
void ApplySpacingOptions(const CommandLine& line, ConversionRequest& request);

/// The usage text of --help.
std::string UsageText();

}  // namespace morsemid
