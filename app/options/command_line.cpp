/*
 * Reads the program's arguments into a CommandLine by way of one table of options, which also
 * yields the --help text. Options() joins that table with the rows of text sources, lesson kinds
 * and band conditions; TakeOption finds an argument there, TakeValue judges its value, and the
 * row's function stores it. ParseCommandLine reads the arguments first, then the configuration,
 * then has CheckCommandLine judge the whole. A refusal is kept in the line's action and error,
 * which stops the reading. The functions at the end derive file names and spacing settings from
 * the finished line.
 */
#include "app/options/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/options/band_options.h"
#include "app/drill/drill_tally.h"
#include "app/settings/config_file.h"
#include "app/settings/configured_options.h"
#include "convert/decode/keying/key_input.h"
#include "convert/lessons/seeded_random.h"
#include "app/copy/copy_history.h"
#include "app/copy/koch_progress.h"
#include "app/options/option_help.h"
#include "convert/lessons/code_groups.h"
#include "convert/morse/extended_signs.h"
#include "convert/morse/repeated_words.h"
#include "convert/captions/caption_format.h"
#include "convert/speech/spoken_words.h"
#include "app/options/request_check.h"
#include "convert/timing/extra_word_space.h"
#include "convert/files/file_names.h"
#include "convert/outputs/output_settings.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_curve.h"
#include "convert/timing/speed_table.h"
#include "core/ascii_case.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

using Action = CommandLine::Action;

// Marks the line as a usage error. Callers return right after it, and ParseCommandLine sees the
// changed action through Ends and stops, so the first refusal among the arguments is the one
// reported.
void Refuse(CommandLine& line, std::string error) {
  line.action = Action::kUsageError;
  line.error = std::move(error);
}

// A whole number, or one too large for any range kept as the largest (or
// smallest) there is, for the check to refuse as out of range.
bool ParseWholeNumber(const std::string& text, int& into) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into);
  // On an overflow from_chars still moves `stop` past the digits, so this test tells a number from
  // other text: "12x", "1.5" and "+5" fail here. It must come before the test for overflow, or
  // "99999999999x" would pass as a number.
  if (stop != end || text.empty()) return false;
  if (error == std::errc::result_out_of_range) {
    // 99999999999 becomes INT_MAX and -99999999999 becomes INT_MIN. from_chars leaves `into`
    // untouched on an overflow, so it has to be set here.
    into = text[0] == '-' ? INT_MIN : INT_MAX;
    return true;
  }
  return error == std::errc();
}

// Stores a whole number into `field`, or refuses the line.
void TakeNumber(CommandLine& line, std::string_view option, const std::string& value,
                std::optional<int> CommandLine::*field) {
  int number = 0;
  // TakeValue has already tried the value with IsNumber for the rows that use this function; the
  // test here serves ApplyOption, which skips that step.
  if (!ParseWholeNumber(value, number)) {
    Refuse(line, std::string(option) + " needs a whole number, not '" + value + "'");
    return;
  }
  // Stored even when out of range, because the range is judged once the whole line is known.
  line.*field = number;
}

// Whether a number beyond a double's reach ("1e999", "-1e400",
// "0.000...1" with 400 zeros) lies past its largest rather than nearer to 0
// than its smallest: the power of ten of its first significant digit, from
// its digits and its exponent, is positive.
bool BeyondTheLargest(std::string_view text) {
  // Worked through for "1e999": the exponent is 999, the digit 1 stands one place left of the
  // point, and 1 + 999 is above 0, so the number is too large. For "0." followed by 400 zeros and
  // a 1, the place is -400 and the exponent 0, so it is too small.
  const std::size_t e = text.find_first_of("eE");
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    // from_chars takes a minus sign but no plus, so "1e+999" needs its plus removed.
    if (!power.empty() && power[0] == '+') power.remove_prefix(1);
    const auto [stop, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    // The exponent does not even fit a long, so its sign alone decides: no minus means too large.
    if (error != std::errc()) return power.empty() || power[0] != '-';  // an exponent of its own size
  }
  const std::string_view mantissa = text.substr(0, e);
  // find gives npos when there is no point; min turns that into the end of the mantissa, which is
  // where the point of "100" would stand.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  // Zeros alone have no leading digit to place, so they count as near 0.
  if (first == std::string_view::npos) return false;
  // Places are counted from the point: in "12.5" the 1 gives 2, in "0.05" the 5 gives -1. A
  // leading minus shifts the point and the digit alike, so it changes nothing.
  const long place = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
  // 0 is a good enough border because ParseDecimal asks just about numbers already found to be out
  // of reach, which lie hundreds of powers of ten to one side or the other.
  return place + exponent > 0;
}

// A number, fractions allowed; one beyond a double's reach is kept as an
// infinity (or, near 0, as 0), for the check to judge.
bool ParseDecimal(const std::string& text, double& into) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into);
  if (stop != end || text.empty()) return false;
  if (error == std::errc::result_out_of_range) {
    // -1e400 becomes minus infinity, while 1e-400 and -1e-400 both become 0. An infinity lies
    // outside a finite range, so a range check can refuse it like an ordinary number that is too
    // large.
    into = !BeyondTheLargest(text) ? 0.0 : text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  // At this point an infinity or a NaN can come only from the typed words "inf" and "nan", which
  // are no numbers to an option. A NaN would also pass a range check built of < and >.
  return error == std::errc() && std::isfinite(into);
}

// Stores a number, fractions allowed, into `field`, or refuses the line.
void TakeDecimal(CommandLine& line, std::string_view option, const std::string& value,
                 std::optional<double> CommandLine::*field) {
  double number = 0;
  // As in TakeNumber, this fails for a value that came through ApplyOption; TakeValue tests the
  // form beforehand.
  if (!ParseDecimal(value, number)) {
    Refuse(line, std::string(option) + " needs a number, not '" + value + "'");
    return;
  }
  line.*field = number;
}

// The range of --key-code: the kernel's key codes.
std::string KeyCodeRangeText() { return RangeText(1, kLargestKeyCode); }

// --ramp-step N:MINUTES: a whole number of words per minute and a number
// of minutes, each kept for the check to judge its range.
void TakeRampStep(CommandLine& line, const std::string& value) {
  const std::size_t colon = value.find(':');
  int wpm = 0;
  double minutes = 0;
  // The colon is tested first: without one, npos + 1 would wrap to 0 and the whole value would be
  // read as minutes. The value splits at the first colon, so "2:1:3" fails because "1:3" is no
  // number.
  if (colon == std::string::npos || !ParseWholeNumber(value.substr(0, colon), wpm) ||
      !ParseDecimal(value.substr(colon + 1), minutes)) {
    return Refuse(line, "--ramp-step needs N:MINUTES (the words per minute added, whole, and "
                        "the minutes between steps, as 2:1), not '" + value + "'");
  }
  // Both fields are set together or not at all. ApplySpacingOptions relies on this: it reads the
  // minutes without a test once the words per minute are there.
  line.ramp_step_wpm = wpm;
  line.ramp_step_minutes = minutes;
}

void TakeOutput(CommandLine& line, const std::string& value) {
  // A "-" passes as a name; it stands for the standard output, as the usage text says.
  if (value.empty()) return Refuse(line, "-o needs the name of the file to write");
  line.output = value;
}

// Where the rows of another table stand among the options: the sources'
// own options, the kinds of lessons that draw signs (before the options
// that shape the signs), the kinds that draw whole groups.
enum class Splice { kNone, kTextSources, kLessonsOfSigns, kLessonsOfWholeGroups };

// An option's value read as a number, and the range it must be in: every
// such option says the same of a value that is no number, before any
// check of its range ("--koch needs a whole number from 1 to 40, not '1x'").
struct NumberValue {
  // kNone leaves the form of the value to the option's own function or to a later check; IsNumber
  // then accepts whatever was typed.
  enum class Kind { kNone, kWhole, kDecimal };
  Kind kind = Kind::kNone;
  // A function rather than a text, so that the table can be constexpr while the range is put
  // together when a message needs it. It is null for kNone and must be set for the other two
  // kinds.
  std::string (*range)() = nullptr;  // "1 to 40"
};

constexpr NumberValue Whole(std::string (*range)()) { return {NumberValue::Kind::kWhole, range}; }
constexpr NumberValue Decimal(std::string (*range)()) { return {NumberValue::Kind::kDecimal, range}; }

// One option: its names, whether a value follows it, what it does, and its
// text in the usage (wrapped there to the column), which takes its figures
// from the facts the checks use. A row that splices stands for the options
// of another table's rows.
struct OptionRow {
  // The long form, which is also the name under which CommandLine remembers the option. It is
  // empty in a row that splices.
  std::string_view name;
  std::string_view short_name;
  std::string_view value_name;  // empty: the option takes no value
  // A plain function pointer keeps the row a constant, so the lambdas in the table capture nothing
  // and repeat their option's name where they need it. It is null in a row that splices, which
  // Options() replaces before anything could call it.
  void (*apply)(CommandLine& line, const std::string& value) = nullptr;
  std::string (*usage)() = nullptr;
  NumberValue number = {};
  Splice splice = Splice::kNone;
};

// The order of the rows is the order of --help, and the place of a splice row decides where the
// borrowed options appear. A new row is read and listed without further changes here, since
// Options() hands it to both FindOption and UsageText. Where a lambda repeats the option's name
// for its messages, the two spellings must agree.
constexpr std::array kOptions = {
    OptionRow{"--wpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                // The pointer to a member tells TakeNumber which field to fill, so one function
                // serves the rows that store a plain whole number.
                TakeNumber(line, "--wpm", value, &CommandLine::wpm);
              },
              [] {
                return "convert without a screen at N words per minute (" +
                       SpeedRangeText(kCommandLineWpmRange) + "; default: none, the speed box asks)";
              },
              Whole([] { return SpeedRangeText(kCommandLineWpmRange); })},
    OptionRow{"--cpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--cpm", value, &CommandLine::cpm);
              },
              [] {
                return "convert without a screen at N characters per minute (" +
                       SpeedRangeText(kCommandLineCpmRange) + "; default: none, the speed box asks)";
              },
              Whole([] { return SpeedRangeText(kCommandLineCpmRange); })},
    OptionRow{"--farnsworth", "", "S",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--farnsworth", value, &CommandLine::farnsworth);
              },
              [] {
                // The upper end is put in words and not as a figure, since it is the speed chosen
                // on the same line.
                return "Farnsworth spacing: the signs at the chosen speed, the gaps stretched so "
                       "that the text runs at S words per minute (" +
                       std::to_string(kCommandLineWpmRange.lowest) +
                       " to the chosen speed; default: none)";
              },
              Whole([] { return std::to_string(kCommandLineWpmRange.lowest) + " to the chosen speed"; })},
    OptionRow{"--word-space", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--word-space", value, &CommandLine::word_space);
              },
              [] {
                // 0 is both the lowest value and the default, so typing 0 has the same effect as
                // leaving the option out: ApplySpacingOptions falls back on 0.
                return "N more units of silence between words, at the speed of the signs (0 to " +
                       std::to_string(kMaxExtraWordSpace) + "; default 0)";
              },
              Whole([] { return RangeText(0, kMaxExtraWordSpace); })},
    OptionRow{"--ramp", "", "TO",
              [](CommandLine& line, const std::string& value) {
                // Kept in the unit typed; ApplySpacingOptions turns it into words per minute when
                // --cpm is given.
                TakeNumber(line, "--ramp", value, &CommandLine::ramp);
              },
              [] {
                return "change the speed of the signs evenly from the chosen speed at the first "
                       "sign to TO at the last (" +
                       SpeedRangeText(kCommandLineWpmRange) + " words per minute, with --cpm " +
                       SpeedRangeText(kCommandLineCpmRange) +
                       " characters; default: none); Farnsworth spacing follows in proportion";
              },
              Whole([] {
                // Both ranges are named because --cpm may still follow on the line at the moment
                // this value is refused.
                return SpeedRangeText(kCommandLineWpmRange) + " (with --cpm " +
                       SpeedRangeText(kCommandLineCpmRange) + ")";
              })},
    OptionRow{"--ramp-step", "", "N:MINUTES",
              [](CommandLine& line, const std::string& value) { TakeRampStep(line, value); },
              [] {
                // The row names no number kind, as its value is two numbers joined by a colon;
                // TakeRampStep words the refusal itself.
                return "add N words per minute to the speed of the signs every MINUTES minutes "
                       "of keying (N " + RangeText(-kMostRampStepWpm, kMostRampStepWpm) +
                       ", MINUTES " + NumberText(kFewestRampStepMinutes) + " to " +
                       NumberText(kMostRampStepMinutes) + "; default: none), never past " +
                       SpeedRangeText(kCommandLineWpmRange) + " words per minute";
              }},
    OptionRow{"--print", "", "", [](CommandLine& line, const std::string&) { line.print = true; },
              [] { return std::string(OutputThat(&OutputHandler::prints).help); }},
    OptionRow{"--play", "", "", [](CommandLine& line, const std::string&) { line.play = true; },
              [] {
                return std::string(OutputThat(&OutputHandler::plays_live).help) +
                       "; with -o the file is written too (at --tone, --rate and --rise)";
              }},
    OptionRow{"--format", "", "FMT",
              [](CommandLine& line, const std::string& value) { line.format = value; },
              FormatHelp},
    OptionRow{"--output", "-o", "PATH",
              [](CommandLine& line, const std::string& value) { TakeOutput(line, value); },
              [] {
                return std::string(
                    "write PATH, exactly as given (default: NAME's own output); its extension "
                    "gives the format unless --format does, and must then be that format's");
              }},
    OptionRow{"--tone", "", "HZ",
              [](CommandLine& line, const std::string& value) {
                TakeDecimal(line, "--tone", value, &CommandLine::tone_hz);
              },
              ToneHelp,
              Decimal([] { return SettingRangeText(Setting::kTone); })},
    OptionRow{"--rate", "", "HZ",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--rate", value, &CommandLine::sample_rate);
              },
              RateHelp,
              Whole([] { return SettingRangeText(Setting::kRate); })},
    OptionRow{"--rise", "", "MS",
              [](CommandLine& line, const std::string& value) {
                TakeDecimal(line, "--rise", value, &CommandLine::rise_ms);
              },
              RiseHelp,
              Decimal([] { return SettingRangeText(Setting::kRise); })},
    OptionRow{"--bitrate", "", "KBPS",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--bitrate", value, &CommandLine::bitrate_kbps);
              },
              BitrateHelp,
              Whole([] { return SettingRangeText(Setting::kBitrate); })},
    OptionRow{"--jobs", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--jobs", value, &CommandLine::jobs);
              },
              [] {
                return "threads that encode a long audio file at once, 1 to " +
                       std::to_string(kMaxJobs) +
                       " (default: one on every core; the file is the same)";
              },
              Whole([] { return RangeText(1, kMaxJobs); })},
    OptionRow{"", "", "", nullptr, nullptr, {}, Splice::kTextSources},
    OptionRow{"--copy", "", "", [](CommandLine& line, const std::string&) { line.copy = true; },
              [] {
                return std::string(
                    "the copy check: play the text without its echo, type what is heard as it "
                    "sounds (Enter ends the copy at any moment) and see it scored against the "
                    "text as far as it was heard (needs a terminal; with --wpm or --cpm no speed "
                    "box); the result is added to the history");
              }},
    OptionRow{"--head-copy", "", "",
              [](CommandLine& line, const std::string&) { line.head_copy = true; },
              [] {
                return std::string(
                    "with --copy: what is typed while the text sounds stays hidden until it "
                    "ends (default: shown as typed)");
              }},
    OptionRow{"--hide", "", "", [](CommandLine& line, const std::string&) { line.hide = true; },
              [] {
                return std::string(
                    "with --play of a generated lesson and --wpm or --cpm: show no group as it "
                    "sounds, only the key at the end (default: each group once it has sounded)");
              }},
    OptionRow{"--weak", "", "", [](CommandLine& line, const std::string&) { line.weak = true; },
              [] {
                return "weight generated groups to the signs missed in the last " +
                       std::to_string(kWeakChecks) + " copy checks (only with generated groups)";
              }},
    OptionRow{"--pass", "", "PERCENT",
              [](CommandLine& line, const std::string& value) {
                // The field stays empty when the option is not given. PassPercent supplies the
                // default, so the accuracy should be read through that.
                TakeNumber(line, "--pass", value, &CommandLine::pass);
              },
              [] {
                return "the accuracy that passes a Koch lesson's copy of at least " +
                       std::to_string(kPassGroups) + " groups: --koch auto moves on after it (" +
                       RangeText(kFewestPassPercent, kMostPassPercent) + " per cent; default " +
                       std::to_string(kDefaultPassPercent) + ")";
              },
              Whole([] { return RangeText(kFewestPassPercent, kMostPassPercent); })},
    OptionRow{"--extended", "", "",
              [](CommandLine& line, const std::string&) { line.reading.alphabet = Alphabet::kExtended; },
              [] {
                return "key the extended signs too: " + ExtendedPunctuationText() +
                       ", the national letters (other accented letters as their base letter) and "
                       "prosigns such as <AR> <SK> <BT>";
              }},
    OptionRow{"--encoding", "", "NAME",
              [](CommandLine& line, const std::string& value) {
                // With no number kind in the row, this function has to refuse an unknown name
                // itself. The message lists the names from the same call as the help text, so the
                // two cannot drift apart.
                const std::optional<TextEncoding> encoding = TextEncodingNamed(value);
                if (!encoding) {
                  return Refuse(line, "--encoding: unknown encoding '" + value + "' (" +
                                          JoinedWithOr(TextEncodingNames()) + ")");
                }
                // The setting stays empty unless the option is given, which leaves room for the
                // default told in the help: UTF-8 for a text that is valid as such, else CP437.
                line.reading.encoding = encoding;
              },
              [] {
                return "the text's encoding: " + JoinedWithOr(TextEncodingNames()) + " (default: " +
                       std::string(NameOf(TextEncoding::kUtf8)) + " for a text that is valid UTF-8, else " +
                       std::string(NameOf(TextEncoding::kCp437)) + ")";
              }},
    OptionRow{"--long", "", "",
              [](CommandLine& line, const std::string&) { line.reading.long_text = true; },
              LongHelp},
    OptionRow{"--captions", "", "FMT",
              [](CommandLine& line, const std::string& value) { line.captions.format = value; },
              [] { return "captions beside the audio file: " + std::string(kCaptionFormatNames) + " (default: none)"; }},
    OptionRow{"--captions-delay", "", "S",
              [](CommandLine& line, const std::string& value) { line.captions.delay = value; },
              [] { return "show each caption S seconds after its word (0 to " + std::to_string(static_cast<int>(kLongestCaptionDelay)) + "; default 0)"; },
              Decimal([] { return RangeText(0, static_cast<int>(kLongestCaptionDelay)); })},
    OptionRow{"--chapters", "", "REGEX",
              [](CommandLine& line, const std::string& value) { line.book.chapters = value; },
              ChaptersHelp},
    OptionRow{"--split-minutes", "", "M",
              [](CommandLine& line, const std::string& value) { line.book.split_minutes = value; },
              SplitMinutesHelp, Decimal(SplitMinutesRangeText)},
    OptionRow{"--split-words", "", "N",
              [](CommandLine& line, const std::string& value) { line.book.split_words = value; },
              SplitWordsHelp, Whole([] { return RangeText(kFewestSplitWords, kMostSplitWords); })},
    OptionRow{"--album", "", "TITLE",
              [](CommandLine& line, const std::string& value) { line.book.album = value; },
              AlbumHelp},
    OptionRow{"--author", "", "NAME",
              [](CommandLine& line, const std::string& value) { line.book.author = value; },
              AuthorHelp},
    OptionRow{"--speak", "", "",
              [](CommandLine& line, const std::string&) { line.speak = true; },
              [] {
                return std::string(
                    "say each word or group aloud after it is keyed, a word gap before and after "
                    "(audio files; espeak-ng)");
              }},
    OptionRow{"--repeat", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--repeat", value, &CommandLine::repeat);
              },
              [] {
                // The lowest count doubles as the default here, so moving that limit moves the
                // default in the help as well.
                return "key each word or group N times in a row, " +
                       RangeText(kFewestRepeats, kMostRepeats) + " (default " + std::to_string(kFewestRepeats) +
                       "; with --speak: the Morse, the answer, the Morse again)";
              },
              Whole([] { return RangeText(kFewestRepeats, kMostRepeats); })},
    OptionRow{"--voice", "", "NAME",
              [](CommandLine& line, const std::string& value) { line.voice = value; },
              [] {
                return "the espeak-ng voice of --speak (default " + std::string(kDefaultVoice) +
                       ")";
              }},
    OptionRow{"--snr", "", "DB",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--snr", value); },
              [] { return BandConditionUsage("--snr"); }},
    OptionRow{"--noise", "", "COLOUR",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--noise", value); },
              [] { return BandConditionUsage("--noise"); }},
    OptionRow{"--bandwidth", "", "HZ",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--bandwidth", value); },
              [] { return BandConditionUsage("--bandwidth"); }},
    OptionRow{"--qsb", "", "RATE",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--qsb", value); },
              [] { return BandConditionUsage("--qsb"); }},
    OptionRow{"--flutter", "", "RATE",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--flutter", value); },
              [] { return BandConditionUsage("--flutter"); }},
    OptionRow{"--qrm", "", "N",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--qrm", value); },
              [] { return BandConditionUsage("--qrm"); }},
    OptionRow{"--qrn", "", "RATE",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--qrn", value); },
              [] { return BandConditionUsage("--qrn"); }},
    OptionRow{"--chirp", "", "HZ",
              [](CommandLine& line, const std::string& value) { TakeBandCondition(line, "--chirp", value); },
              [] { return BandConditionUsage("--chirp"); }},
    OptionRow{"", "", "", nullptr, nullptr, {}, Splice::kLessonsOfSigns},
    OptionRow{"--chars", "", "SET",
              [](CommandLine& line, const std::string& value) { line.lesson.chars = value; },
              [] { return "the groups' characters (default " + SignRunsText(kDefaultGroupSigns) + ")"; }},
    OptionRow{"--group-size", "", "N|MIN-MAX",
              [](CommandLine& line, const std::string& value) { line.lesson.group_size = value; },
              [] { return "1 to " + std::to_string(kLongestGroup) + " characters a group (default " +
                                      std::to_string(kDefaultGroupSize) + ")"; }},
    OptionRow{"--weight", "", "SET",
              [](CommandLine& line, const std::string& value) { line.lesson.weight = value; },
              [] { return std::string("these characters twice as often (default: none)"); }},
    OptionRow{"", "", "", nullptr, nullptr, {}, Splice::kLessonsOfWholeGroups},
    OptionRow{"--max-wpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--max-wpm", value, &CommandLine::max_wpm);
              },
              [] {
                // This text also explains --wpm, whose part changes with --drill: there it is the
                // start and the floor of the speed, with a range of its own.
                return "with --drill: the fastest the drill goes (" + SpeedRangeText(kDrillWpmRange) +
                       ", not below --wpm; default " + std::to_string(kDrillSpeedRoom) +
                       " above --wpm, at most " + std::to_string(kDrillWpmRange.highest) +
                       "); --wpm N (" + SpeedRangeText(kDrillWpmRange) +
                       ") is where it starts and the slowest it goes";
              },
              Whole([] { return SpeedRangeText(kDrillWpmRange); })},
    OptionRow{"--count", "", "N",
              [](CommandLine& line, const std::string& value) { line.lesson.count = value; },
              [] { return std::string("a lesson of N groups (default: as many as --minutes fill)"); },
              Whole([] { return RangeText(1, kMostLessonGroups); })},
    OptionRow{"--minutes", "", "M",
              [](CommandLine& line, const std::string& value) { line.lesson.minutes = value; },
              [] { return "a lesson of M minutes (" + LessonMinutesRangeText() + "; default " +
                                      NumberText(kDefaultLessonMinutes) + ")"; },
              Decimal(LessonMinutesRangeText)},
    OptionRow{"--seed", "", "N",
              [](CommandLine& line, const std::string& value) { line.lesson.seed = value; },
              [] { return std::string("the lesson made from seed N again (default: a new seed, named in the summary)"); },
              Whole([] { return RangeText(std::uint64_t{0}, std::uint64_t{UINT64_MAX}); })},
    OptionRow{"--key", "", "PATH",
              [](CommandLine& line, const std::string& value) { line.lesson.key = value; },
              [] { return std::string("the lesson's answer to PATH (default: beside the output, its extension replaced by .key.txt)"); }},
    OptionRow{"--decode", "", "FILE",
              [](CommandLine& line, const std::string& value) { line.decoding.decode = value; },
              [] {
                // The 75 Hz and the list of audio formats are written out here and come from no
                // constant, so a change of either has to be made in this text too.
                return std::string(
                    "read the Morse of the recording FILE back and print its text (or with "
                    "--print its dots and dashes): an audio file (WAV, FLAC, Ogg Vorbis, Ogg Opus, "
                    "MP3), or - for a WAV file on the standard input; the pitch and the speed are "
                    "found, --tone narrows the search to 75 Hz either side of HZ (default: none)");
              }},
    OptionRow{"--listen", "", "",
              [](CommandLine& line, const std::string&) { line.decoding.listen = true; },
              [] {
                return std::string(
                    "read back, as it comes, the Morse the sound server records (from --source "
                    "NAME, else PULSE_SOURCE's source, else the server's own) until Esc or Ctrl+C");
              }},
    OptionRow{"--source", "", "NAME",
              [](CommandLine& line, const std::string& value) { line.decoding.source = value; },
              [] {
                return std::string("with --listen: the sound server's source NAME, a microphone or a "
                                   "sink's monitor (default: PULSE_SOURCE's, else the server's)");
              }},
    OptionRow{"--input-device", "", "PATH",
              [](CommandLine& line, const std::string& value) { line.decoding.input_device = value; },
              [] {
                return std::string(
                    "read a key live and print its text as it comes, until Esc or Ctrl+C, with a "
                    "sidetone through the sound server: a USB key or paddle interface "
                    "(/dev/input/eventN), a serial port's CTS and DSR lines (/dev/ttyUSB0), a pipe of "
                    "input event records, or 'terminal' for the Space bar where the terminal reports "
                    "key releases (default: none)");
              }},
    OptionRow{"--key-code", "", "N",
              [](CommandLine& line, const std::string& value) {
                int code = 0;
                ParseWholeNumber(value, code);  // whole: the row says so
                // A code too large for an int is INT_MAX by now and is left to the range check, as
                // with the other whole numbers.
                line.decoding.key_code = code;
              },
              [] {
                // The default code comes from a freshly made KeyWiring, while the key's name
                // beside it is plain text: a new default code needs a new name here.
                return "with --input-device: the straight key's code, " + KeyCodeRangeText() + " (default " +
                       std::to_string(KeyWiring{}.key_code) + ", Left Ctrl)";
              },
              Whole(KeyCodeRangeText)},
    OptionRow{"--paddle", "", "",
              [](CommandLine& line, const std::string&) { line.decoding.paddle = true; },
              [] {
                // With a paddle, --wpm is the speed of the keyer, so this text gives the keyer's
                // own limits and default and not those of the --wpm row.
                return "with --input-device: a paddle, Left Ctrl (CTS) the dit and Right Ctrl (DSR) the "
                       "dah, through an iambic keyer (mode B) at --wpm (" +
                       RangeText(std::to_string(kMinKeyerWpm), std::to_string(kMaxKeyerWpm)) + "; default " +
                       std::to_string(kDefaultKeyerWpm) + ")";
              }},
    OptionRow{"--score", "", "",
              [](CommandLine& line, const std::string&) { line.decoding.score = true; },
              [] {
                return std::string(
                    "with --decode, --listen or --input-device: after the text, how the keying measures against the ideal "
                    "(speed, dash:dot ratio, weight, gaps, their spread, drift) and its faults");
              }},
    OptionRow{"--expect", "", "TEXT",
              [](CommandLine& line, const std::string& value) { line.decoding.expect = value; },
              [] { return std::string("with --score: the text meant, for the letters run together or split (default: none)"); }},
    OptionRow{"--expect-file", "", "FILE",
              [](CommandLine& line, const std::string& value) { line.decoding.expect_file = value; },
              [] { return std::string("with --score: the text meant, from FILE (a lesson's answer, say; default: none)"); }},
    OptionRow{"--json", "", "",
              [](CommandLine& line, const std::string&) { line.decoding.json = true; },
              [] { return std::string("with --score: the text and the report as one JSON object"); }},
    OptionRow{"--stats", "", "",
              [](CommandLine& line, const std::string&) { line.statistics.stats = true; },
              [] {
                return std::string(
                    "show the history: the sessions by date, each sign's accuracy over the last "
                    "sessions and its answer time in the drills, the Koch lesson over time, with "
                    "charts");
              }},
    OptionRow{"--svg", "", "FILE",
              [](CommandLine& line, const std::string& value) { line.statistics.svg = value; },
              [] { return std::string(
                  "with --stats: the charts as an SVG image in FILE (- for the standard output; default: none, "
                  "printed only)"); }},
    OptionRow{"--config", "", "FILE",
              [](CommandLine& line, const std::string& value) {
                // An empty name, as from --config=, is refused here, because ParseCommandLine
                // takes the mere presence of `config` as a file to read.
                if (value.empty()) return Refuse(line, "--config needs the name of a file");
                line.config = value;
              },
              [] {
                return std::string(
                    "read the defaults of the options kept from FILE (default "
                    "~/.config/morsemid/config.toml)");
              }},
    OptionRow{"--no-config", "", "",
              [](CommandLine& line, const std::string&) { line.no_config = true; },
              [] { return std::string("read no configuration file"); }},
    OptionRow{"--help", "-h", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kHelp; },
              [] { return std::string("show this text"); }},
    OptionRow{"--version", "-V", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kVersion; },
              [] { return std::string("show the version"); }},
};

// An option as the line reads it and --help lists it: a row of the
// option table, or the option of a source's or a lesson kind's row.
struct Option {
  // The three views point into the row the option was made from, so an Option must not outlive
  // that row.
  std::string_view name;
  std::string_view short_name;
  std::string_view value_name;
  // std::function where the table has plain pointers: the options made from sources and lesson
  // kinds carry a captured pointer to their row.
  std::function<void(CommandLine& line, const std::string& value)> apply;
  std::function<std::string()> usage;
  NumberValue::Kind number = NumberValue::Kind::kNone;
  // Empty when `number` is kNone. NumberNeeded calls it without a test, and calling an empty
  // std::function throws, so that function is for number options alone.
  std::function<std::string()> range;
  /// A word the option takes in place of a number ("auto"), or none.
  std::string_view number_word = {};
};

// A flag given twice is one flag: the row is kept once.
template <typename Row>
void Add(std::vector<std::pair<const Row*, std::string>>& given, const Row* row,
         const std::string& value) {
  // Rows are compared by address, so a caller must pass the row from its own table and not a copy
  // of it.
  for (const auto& [known, typed] : given) {
    // The first value stays. On the command line this matters for flags alone, as TakeValue
    // refuses the second value of an option before applying it.
    if (known == row) return;
  }
  given.emplace_back(row, value);
}

void AddLessonKinds(std::vector<Option>& options, bool drawing_signs) {
  for (const LessonKind* kind : LessonKinds()) {
    // Options() calls this once with true and once with false, so each kind lands in exactly one
    // of the two places.
    if (kind->DrawsSigns() != drawing_signs) continue;
    // A kind's range function doubles as the sign that its value is a whole number; without one,
    // the value is passed on as typed.
    const auto number = kind->whole_number != nullptr ? NumberValue::Kind::kWhole : NumberValue::Kind::kNone;
    options.push_back({kind->option, "", kind->value_name,
                       [kind](CommandLine& line, const std::string& value) {
                         // The pointer is captured by value, since the loop variable is gone by
                         // the time the option is applied. Keeping the row itself lets later code
                         // ask the kind for its own facts.
                         Add(line.lesson.kinds, kind, value);
                       },
                       kind->help, number, kind->whole_number, kind->reached_value});
  }
}

// The options, in the order --help lists them: the table's rows, each
// splice replaced by the rows it stands for.
std::vector<Option> Options() {
  // Built anew on each call, so FindOption makes the whole list for a single argument. A pointer
  // or reference into the result must not be kept past the call that made it.
  std::vector<Option> options;
  for (const OptionRow& row : kOptions) {
    // The switch has no default, so a compiler that warns of unhandled enum values can point here
    // when a new Splice is added.
    switch (row.splice) {
      case Splice::kNone:
        options.push_back({row.name, row.short_name, row.value_name, row.apply, row.usage,
                           row.number.kind, row.number.range});
        // The band's conditions are numbers of the kind and range of their rows.
        if (const BandConditionRow* band = BandConditionNamed(row.name)) {
          // The rows of the band's options above state no number kind; it is filled in here from
          // the table of conditions, and so IsNumber can refuse a word given in place of a number.
          options.back().number = band->whole ? NumberValue::Kind::kWhole : NumberValue::Kind::kDecimal;
          // Replaces the empty range copied from the row just before, so that NumberNeeded has one
          // to call.
          options.back().range = [band] { return RangeText(*band); };
        }
        break;
      case Splice::kTextSources:
        for (const TextSourceRow* source : TextSources()) {
          // A source without an option cannot be typed as one, and with its empty name it would
          // show as a blank entry in --help.
          if (source->option.empty()) continue;
          options.push_back({source->option, "", source->value_name,
                             [source](CommandLine& line, const std::string& value) {
                               // Remembers the address of the row along with the value;
                               // CommandLine::Given finds the source again by that address.
                               Add(line.sources, source, value);
                             },
                             source->help, NumberValue::Kind::kNone, nullptr});
        }
        break;
      case Splice::kLessonsOfSigns:
        AddLessonKinds(options, true);
        break;
      case Splice::kLessonsOfWholeGroups:
        AddLessonKinds(options, false);
        break;
    }
  }
  return options;
}

std::optional<Option> FindOption(std::string_view name) {
  for (Option& option : Options()) {
    // Names match in full: "--out" and "-oFILE" are unknown options. The test for an empty short
    // name keeps an empty `name` from matching the rows that have none.
    if (name == option.name || (!option.short_name.empty() && name == option.short_name)) {
      // The temporary list lives until the loop ends, so the match can be moved out of it instead
      // of copied.
      return std::move(option);
    }
  }
  return std::nullopt;
}

// Whether `value` reads as the number `row` takes, or is the word it takes
// in place of one (any value when it takes no number).
bool IsNumber(const Option& row, const std::string& value) {
  // The two numbers are thrown away: what counts is whether the value can be read. The option's
  // own function or a later step reads it again for use.
  int whole = 0;
  double decimal = 0;
  // Tested ahead of the kinds, as the word itself would fail as a number.
  if (!row.number_word.empty() && value == row.number_word) return true;
  switch (row.number) {
    case NumberValue::Kind::kNone:
      return true;
    case NumberValue::Kind::kWhole:
      return ParseWholeNumber(value, whole);
    case NumberValue::Kind::kDecimal:
      return ParseDecimal(value, decimal);
  }
  // Not reached for the three kinds; it gives compilers the return value they may ask for after
  // the switch.
  return false;
}

// "--koch needs a whole number from 1 to 40": what a number option says
// when its value is missing or no number.
std::string NumberNeeded(const Option& row, const std::string& name) {
  const bool whole = row.number == NumberValue::Kind::kWhole;
  // The name is passed in rather than taken from the row, so the message repeats what the user
  // typed. With the word of the next line added, it reads like "--koch needs a whole number from 1
  // to 40 or auto".
  std::string needs = name + " needs " + (whole ? "a whole number" : "a number") + " from " + row.range();
  if (!row.number_word.empty()) needs += " or " + std::string(row.number_word);
  return needs;
}

// Applies an option's value, once: a second value for the same option is
// refused rather than quietly taking the place of the first.
void TakeValue(CommandLine& line, const Option& row, const std::string& name,
               const std::string& value) {
  // Compared under the long name, so -o A followed by --output B is caught as well. The message
  // uses the name as typed the second time and quotes both values.
  for (const auto& [given, typed] : line.typed) {
    if (given == row.name) {
      return Refuse(line, name + " is given twice ('" + typed + "' and '" + value +
                              "'): give it once");
    }
  }
  // Recorded before it is judged, so that Typed can give the text back even for a value refused on
  // the next line.
  line.typed.emplace_back(std::string(row.name), value);
  // Judging the form ahead of the option's own function gives the number options one wording. It
  // also stops a bad value before that function stores anything.
  if (!IsNumber(row, value)) return Refuse(line, NumberNeeded(row, name) + ", not '" + value + "'");
  row.apply(line, value);
}

// Takes the option at `arguments[i]` (and its value), advancing `i` past
// what it used.
void TakeOption(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
  const std::string& argument = arguments[i];
  // The argument splits at the first equals sign, so --text=a=b has the value a=b. Without one,
  // find gives npos and the name is the whole argument.
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  const std::optional<Option> row = FindOption(name);
  if (!row) return Refuse(line, "unknown option '" + argument + "'");
  // Kept in the long form, and for flags too, which do not go through TakeValue and its list of
  // typed values. An option is recorded here even if its value is then refused.
  line.options_given.emplace_back(row->name);
  if (row->value_name.empty()) {
    if (equals != std::string::npos) return Refuse(line, name + " takes no value");
    // Repeating a flag is accepted, since applying it a second time changes nothing.
    return row->apply(line, "");
  }
  // With an equals sign an empty value counts as given: --voice= passes an empty text on, and the
  // next argument is left alone.
  if (equals != std::string::npos) return TakeValue(line, *row, name, argument.substr(equals + 1));
  if (i + 1 >= arguments.size()) {
    // A missing number is reported with its range, in the same words as a value that is no number.
    if (row->number != NumberValue::Kind::kNone) return Refuse(line, NumberNeeded(*row, name));
    return Refuse(line, name + " needs a value");
  }
  // The next argument is the value whatever it looks like: --snr -5 reads -5, and --tone --print
  // is refused because "--print" is no number. Moving `i` on keeps ParseCommandLine from reading
  // the value again as an option or a name.
  TakeValue(line, *row, name, arguments[++i]);
}

// True for a refusal and also for --help and --version, which cut the reading short: in "--help
// --nonsense" the second argument is not looked at, while in the other order it is refused.
bool Ends(const CommandLine& line) { return line.action != Action::kRun; }

// The kinds of their own, as the usage writes them: "--koch N | --groups".
std::string LessonKindUsage() {
  std::string usage;
  for (const LessonKind* kind : LessonKinds()) {
    // Leaves out the kinds that have a `counted_with` and the drill; the latter has a line of its
    // own in UsageText.
    if (!kind->counted_with.empty() || kind->drill) continue;
    if (!usage.empty()) usage += " | ";
    usage += kind->Usage();
  }
  return usage;
}

}  // namespace

// The source must be the row of the table itself, as it is found by address. Nothing means that
// the source was not given, while an empty text means it was given as a flag or with an empty
// value.
std::optional<std::string> CommandLine::Given(const TextSourceRow& source) const {
  for (const auto& [given, value] : sources) {
    if (given == &source) return value;
  }
  return std::nullopt;
}

std::string CommandLine::Typed(std::string_view option) const {
  // `typed` holds long names. Among the options that take a value, -o is the one with a short
  // name, so this is the one translation needed.
  const std::string_view name = option == "-o" ? std::string_view("--output") : option;
  for (const auto& [given, value] : typed) {
    if (given == name) return value;
  }
  // An empty result can mean not given or given as an empty text; a caller that must tell the two
  // apart needs the option's own field.
  return "";
}

int CommandLine::PassPercent() const { return pass.value_or(kDefaultPassPercent); }

std::string CommandLine::ConfiguredAt(std::string_view option) const {
  // The same translation as in Typed, because `configured` is searched by long names too.
  const std::string_view name = option == "-o" ? std::string_view("--output") : option;
  for (const auto& [given, where] : configured) {
    if (given == name) return where;
  }
  return "";
}

// Puts the place in the configuration in front of the message when the option was set there, so
// that the user looks in that file and not at the arguments. A message about a typed option comes
// back unchanged.
std::string CommandLine::Located(std::string_view option, const std::string& message) const {
  const std::string where = ConfiguredAt(option);
  return where.empty() ? message : where + ": " + message;
}

// Sets an option by its long name without the tests of TakeValue: neither a second value nor a
// wrong form is caught by this function itself. The result says whether the option exists. A value
// refused by the option's own function still gives true, and the refusal shows in line.action and
// line.error, which the caller has to look at.
bool ApplyOption(CommandLine& line, std::string_view option, const std::string& value) {
  const std::optional<Option> row = FindOption(option);
  // FindOption also finds short names; the second test turns those away, so "-o" gives false while
  // "--output" is taken.
  if (!row || row->name != option) return false;
  line.typed.emplace_back(std::string(row->name), value);
  row->apply(line, value);
  return true;
}

std::uint64_t CommandLine::Seed() const {
  if (lesson.seed) {
    std::uint64_t seed = 0;
    // Read from the text as 64 bits, since the range of --seed goes far beyond an int. IsNumber
    // lets such a value through because ParseWholeNumber counts an overflowing number as a number.
    // The result of from_chars is not looked at: a text it cannot read leaves the seed at 0.
    std::from_chars(lesson.seed->data(), lesson.seed->data() + lesson.seed->size(), seed);
    return seed;
  }
  // Drawn once and kept, so that calls on the same object agree with each other. A copy of the
  // line made before the first call would draw a seed of its own.
  if (!drawn_seed) drawn_seed = FreshSeed();
  return *drawn_seed;
}

// Works in a fixed order: arguments, configuration, check. A refusal or --help among the arguments
// returns before the configuration is opened, so the help can be read even when that file is
// faulty. `variable` is handed on for finding the default path of the configuration.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<const char*(const char*)>& variable) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is too short to be an option and goes among the names, where it stands for the
    // standard input. An empty argument becomes a name as well.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      line.names.push_back(argument);
    } else if (argument == "--") {
      // From here on an argument that starts with a dash is a name, which is how a file called
      // -notes.txt can be given.
      options_ended = true;
    } else {
      // May move `i` past a value, which is why the loop counts an index and does not walk the
      // arguments directly.
      TakeOption(arguments, i, line);
      if (Ends(line)) return line;
    }
  }
  // Tested after the loop, since the two options can come in either order.
  if (line.config && line.no_config) {
    Refuse(line, "--config names a configuration, --no-config reads none: give one of them");
    return line;
  }
  std::optional<std::string> config_path = line.config;
  // Looked up only when neither --config nor --no-config was given.
  if (!config_path && !line.no_config) config_path = ConfigPath(variable);
  if (config_path) {
    // The second argument tells a file named with --config from one at the default place.
    const ConfigReading reading = ReadConfig(*config_path, line.config.has_value(), ConfigKeyValue);
    if (!reading.problem.empty()) {
      Refuse(line, reading.problem);
      return line;
    }
    line.config_read = reading.path;
    // Runs after the arguments have been read, so `line` already holds what was typed when the
    // file's defaults are brought in.
    if (auto problem = ApplyConfiguration(reading, line)) {
      Refuse(line, *problem);
      return line;
    }
  }
  // Comes last, so that values from the configuration are judged together with the typed ones, and
  // rules between two options see both of them wherever they were set.
  if (const auto problem = CheckCommandLine(line)) {
    Refuse(line, line.Located(problem->option, problem->message));
  }
  return line;
}

// Joins the names with single blanks, so a name with a blank in it needs no quotes: the arguments
// "my" and "notes" give "my notes".
std::string TypedName(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += names[i];
  }
  const auto first = joined.find_first_not_of(' ');
  // Leading blanks are dropped; a name of blanks alone, or no name, gives an empty text.
  return first == std::string::npos ? "" : joined.substr(first);
}

std::string CommandLineName(const std::vector<std::string>& names) {
  std::string name = TypedName(names);
  // Only the file's own name: the folders before it are used as typed.
  const std::size_t slash = name.find_last_of('/');
  // Starts after the last slash: "texts/my notes" becomes "texts/MY NOTES". The capitals matter
  // further on, as NamesFromCommandLine compares with ".TXT" exactly.
  for (std::size_t i = slash == std::string::npos ? 0 : slash + 1; i < name.size(); ++i) {
    name[i] = AsciiUpper(name[i]);
  }
  return name;
}

// Expects a name as CommandLineName gives it. NOTES gives the input NOTES.TXT and is accepted;
// "NOTES TXT" also becomes NOTES.TXT; NOTES.DOC is kept as it is and not accepted; an empty name
// stays empty and is not accepted.
FileNames NamesFromCommandLine(const std::string& command_line_name) {
  std::string working = command_line_name;
  const auto last = working.find_last_not_of(' ');
  // Trailing blanks go first, or the blank that becomes a point below could be one of them: "NOTES
  // " would end as "NOTES." and no longer get its .TXT. A text of blanks alone is erased whole.
  working.erase(last == std::string::npos ? 0 : last + 1);
  // The naming rules look at the file's own name only: a blank or a point
  // in a folder's name is part of that name.
  const std::size_t slash = working.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // Just the first blank becomes a point: "MY NEW NOTES" turns into "MY.NEW NOTES", which has a
  // point and so gets no .TXT.
  if (const auto blank = working.find(' ', base); blank != std::string::npos) working[blank] = '.';

  FileNames names;
  // A name ending in '/' names a folder, not a file: it stays as it is, and
  // is refused below.
  const bool has_point = working.find('.', base) != std::string::npos;
  // The second test holds for an empty name as well as for one ending in a slash, since in both
  // cases nothing follows `base`.
  names.input = has_point || base == working.size() ? working : working + ".TXT";
  names.output = OutputNameFor(names.input, "MID");
  // The length is tested first because size() - 4 would wrap round for a shorter name and compare
  // would throw. It is the length of the file's own name, without its folders; ".TXT" by itself is
  // just long enough.
  names.accepted = names.input.size() - base >= 4 &&
                   names.input.compare(names.input.size() - 4, 4, ".TXT") == 0;
  return names;
}

// Needs request.wpm to be set already, since both the Farnsworth speed and the end of the ramp are
// compared with it. The fields are reset before they are filled, so nothing stays from an earlier
// use of the request.
void ApplySpacingOptions(const CommandLine& line, ConversionRequest& request) {
  request.farnsworth_wpm.reset();
  // Farnsworth spacing at the speed of the signs would stretch no gaps, so it is treated as none.
  if (line.farnsworth && *line.farnsworth != request.wpm) request.farnsworth_wpm = line.farnsworth;
  request.extra_word_units = line.word_space.value_or(0);
  request.ramp.reset();
  if (line.ramp) {
    // Both ends in the unit the speed was given in.
    const int to = line.cpm ? WpmFromCpm(*line.ramp) : *line.ramp;
    // A ramp that ends at the speed it starts from is left out. Here the end is set and both step
    // fields are 0; the stepped ramp below has no end and carries the step instead.
    if (to != request.wpm) request.ramp = SpeedRamp{to, 0, 0};
  } else if (line.ramp_step_wpm && *line.ramp_step_wpm != 0) {
    // Reached when --ramp is not given, so --ramp wins if both are set, and a step of 0 leaves the
    // speed even. TakeRampStep stored the minutes together with the step, so they can be read
    // without a test.
    request.ramp = SpeedRamp{std::nullopt, *line.ramp_step_wpm, *line.ramp_step_minutes};
  }
}

// The synopsis at the top is written by hand, apart from the nameless sources, the lesson kinds
// and the streaming formats. An option that adds a new way of calling the program has to be added
// there as well as in the table.
std::string UsageText() {
  std::string text =
      "Usage: morsemid [OPTION]... [NAME]\n"
      "       morsemid --wpm N [OPTION]... NAME | --cpm N [OPTION]... NAME\n"
      "       morsemid --print [OPTION]... NAME\n"
      "       morsemid (--wpm N | --cpm N) -o PATH [OPTION]... (" + NamelessSourceUsage() + ")\n" +
      "       morsemid (" + LessonKindUsage() + ") [OPTION]...\n" +
      "                ((--wpm N | --cpm N) -o PATH | --print)\n"
      "       morsemid --copy [--wpm N | --cpm N] [OPTION]... (NAME | --text WORDS |\n"
      "                " + LessonKindUsage() + ")\n"
      "       morsemid --drill [--wpm N [--max-wpm N]] [--koch N | --chars SET] [OPTION]...\n"
      "       morsemid (--decode FILE | --listen [--source NAME] |\n"
      "                --input-device PATH [--key-code N | --paddle [--wpm N]]) [--tone HZ]\n"
      "                [--print | --score [--json] [--expect TEXT | --expect-file FILE]]\n"
      "       morsemid --stats [--svg FILE]\n"
      "\n" +
      Introduction() +
      "\n"
      "  NAME             the text file: NOTES or NOTES.TXT reads NOTES.TXT and\n"
      "                   writes NOTES.MID (the file's name up to its first point,\n"
      "                   then MID) beside it; the file's own name is matched\n"
      "                   without regard to case, its folders are used as typed.\n"
      "                   Without NAME, a menu lists the .TXT files of the current\n"
      "                   directory. NAME - reads the text from the standard input\n"
      "                   (with --wpm or --cpm and -o, or --print); -o - writes to\n"
      "                   the standard output (" + StreamingFormatNames() + ").\n";
  // This is the same list that FindOption searches, so an option that can be typed is also listed.
  for (const Option& row : Options()) {
    std::string names(row.short_name);
    if (!names.empty()) names += ", ";
    names += row.name;
    if (!row.value_name.empty()) {
      names += ' ';
      names += row.value_name;
    }
    // A name too long for its column puts its text on the next line.
    if (names.size() >= 17) names += "\n" + std::string(18, ' ');
    // The text starts at column 19: two blanks and a name field of 17. "--wpm N" is 7 long and is
    // filled up to 17. "--ramp-step N:MINUTES" is 21 long and has just got a line break with 18
    // blanks, to which this adds one more. Taking the larger of the two sizes keeps resize from
    // cutting a long name off.
    names.resize(std::max<std::size_t>(names.size() + 1, 17), ' ');
    text += "  ";
    text += names;
    text += InColumn(row.usage());
    text += '\n';
  }
  // ParseCommandLine handles "--" itself and the table has no row for it, so its entry is written
  // here.
  text +=
      "  --               end of options\n"
      "\n"
      "Keys: in the menu Up, Down, Page Up, Page Down (or + and -), Home, End,\n"
      "Enter to convert, Esc to leave; in the speed box Up and Down (or - and +),\n"
      "Enter, Esc; then type the speed and press Enter. Ctrl+C ends the program.\n"
      "\n"
      "Exit status: 0 done (or left with Esc, or a name not ending in .TXT on the\n"
      "screen), 1 a write to standard output or standard error failed, 2 wrong\n"
      "arguments, no terminal, or a refused name or speed in a batch run, 70 an\n"
      "internal error, 130 Ctrl+C (128 + the number of any other signal that\n"
      "ends the program), 255 a file could not be read or written.\n";
  return text;
}

}  // namespace morsemid
