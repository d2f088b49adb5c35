/*
 * Turns the program's arguments into a CommandLine, and the names among them into file names.
 * ParseCommandLine walks the arguments once, with each option looked up in kOptions, the table
 * that UsageText also prints from. A refusal is kept in the CommandLine itself as kUsageError with
 * its message, and every later step is skipped once the action is no longer kRun, so the first
 * problem found is the one reported. Checks that involve several options wait until all arguments
 * are read. CommandLineName and NamesFromCommandLine work one after the other on the names, and
 * ApplySpacingOptions carries the spacing into a request whose speed is already set.
 */
#include "app/command_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/output_options.h"
#include "convert/extra_word_space.h"
#include "convert/file_names.h"
#include "convert/output_format.h"
#include "convert/speed_table.h"

namespace morsemid {
namespace {

using Action = CommandLine::Action;

// Overwrites an earlier message without asking, so callers return straight after it or test Ends
// before the next check. It returns nothing, which lets void functions end with "return
// Refuse(...)".
void Refuse(CommandLine& line, std::string error) {
  line.action = Action::kUsageError;
  line.error = std::move(error);
}

// The whole text must be the number: "20" is taken, while "20x", " 20", "+20" and a value too
// large for an int are not. A minus sign is read, so "-5" succeeds and the range checks have to
// deal with it.
bool ParseWholeNumber(const std::string& text, int& into) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into);
  return error == std::errc() && stop == end && !text.empty();
}

// Stores a whole number into `field`, or refuses the line.
void TakeNumber(CommandLine& line, std::string_view option, const std::string& value,
                std::optional<int> CommandLine::*field) {
  int number = 0;
  if (!ParseWholeNumber(value, number)) {
    Refuse(line, std::string(option) + " needs a whole number, not '" + value + "'");
    return;
  }
  // The pointer to member lets one function fill any of the whole-number options. Only the form of
  // the number has been tested here, not its range.
  line.*field = number;
}

// Reads a point as the decimal sign whatever the locale, so "7.5" is taken and "7,5" is not.
// from_chars also accepts "inf" and "nan", which the last test turns away; without it they could
// slip through later range comparisons. Exponents pass: "1e3" is 1000.
bool ParseDecimal(const std::string& text, double& into) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into);
  return error == std::errc() && stop == end && !text.empty() && std::isfinite(into);
}

// Stores a number, fractions allowed, into `field`, or refuses the line.
void TakeDecimal(CommandLine& line, std::string_view option, const std::string& value,
                 std::optional<double> CommandLine::*field) {
  double number = 0;
  if (!ParseDecimal(value, number)) {
    Refuse(line, std::string(option) + " needs a number, not '" + value + "'");
    return;
  }
  line.*field = number;
}

void TakeFormat(CommandLine& line, const std::string& value) {
  const OutputFormat* format = FormatByName(value);
  if (format == nullptr) {
    return Refuse(line, "--format " + value + ": the format must be one of " + FormatNames());
  }
  // The name is copied from the format found, not from what was typed, so later code meets the
  // table's spelling.
  line.format = std::string(format->name);
}

void TakeOutput(CommandLine& line, const std::string& value) {
  // An empty value comes from "--output=" or from an empty argument after -o; both end here.
  if (value.empty()) return Refuse(line, "-o needs the name of the file to write");
  line.output = value;
}

// One option: its names, whether a value follows it, what it does, and its
// line in the usage text.
struct OptionRow {
  std::string_view name;
  std::string_view short_name;
  std::string_view value_name;  // empty: the option takes no value
  // A plain function pointer, so the lambdas in the table can capture nothing: whatever they need
  // has to come in through `line` and `value`. An option without a value is called with an empty
  // one.
  void (*apply)(CommandLine& line, const std::string& value);
  // Further lines of the text bring their own indent of 19 blanks, the column where UsageText
  // starts the first line.
  std::string_view usage;
};

// The order of the rows is their order in the usage text. A new option needs a row here and a
// field to store into; lookup and help follow from the row. An option given twice simply applies
// twice, so for a stored value the last one wins. The values for captions and lessons are kept as
// typed text, and their problems are asked for only after all arguments are read.
constexpr std::array kOptions = {
    OptionRow{"--wpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--wpm", value, &CommandLine::wpm);
              },
              "convert without a screen at N words per minute (2 to 60;\n"
              "                   without --wpm or --cpm the speed box asks)"},
    OptionRow{"--cpm", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--cpm", value, &CommandLine::cpm);
              },
              "convert without a screen at N characters per minute\n"
              "                   (10 to 300)"},
    OptionRow{"--farnsworth", "", "S",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--farnsworth", value, &CommandLine::farnsworth);
              },
              "Farnsworth spacing: the signs at the chosen speed, the gaps\n"
              "                   stretched so that the text runs at S words per\n"
              "                   minute (2 to the chosen speed; default: none)"},
    OptionRow{"--word-space", "", "N",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--word-space", value, &CommandLine::word_space);
              },
              "N more units of silence between words, at the speed of the\n"
              "                   signs (0 to 40; default 0)"},
    OptionRow{"--print", "", "", [](CommandLine& line, const std::string&) { line.print = true; },
              "no file: print the text on standard output as dots and\n"
              "                   dashes, a blank between signs and \" / \" between words"},
    OptionRow{"--format", "", "FMT",
              [](CommandLine& line, const std::string& value) { TakeFormat(line, value); },
              "the file to write: mid (the default), wav, flac,\n"
              "                   ogg (Vorbis), opus or mp3"},
    OptionRow{"--output", "-o", "PATH",
              [](CommandLine& line, const std::string& value) { TakeOutput(line, value); },
              "write PATH, exactly as given, instead of NAME's own output;\n"
              "                   its extension gives the format unless --format does"},
    OptionRow{"--tone", "", "HZ",
              [](CommandLine& line, const std::string& value) {
                TakeDecimal(line, "--tone", value, &CommandLine::tone_hz);
              },
              "the pitch, 200 to 2000 Hz (default 740; in a MIDI file the\n"
              "                   nearest key, 740 Hz being key 78)"},
    OptionRow{"--rate", "", "HZ",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--rate", value, &CommandLine::sample_rate);
              },
              "audio sample rate, 8000 to 48000 (default 16000; Opus 8000,\n"
              "                   12000, 16000, 24000 or 48000)"},
    OptionRow{"--rise", "", "MS",
              [](CommandLine& line, const std::string& value) {
                TakeDecimal(line, "--rise", value, &CommandLine::rise_ms);
              },
              "rise and fall of each tone, 0 to 20 ms (default 5), at most\n"
              "                   half a dot"},
    OptionRow{"--bitrate", "", "KBPS",
              [](CommandLine& line, const std::string& value) {
                TakeNumber(line, "--bitrate", value, &CommandLine::bitrate_kbps);
              },
              "bitrate of an MP3 or Opus file (default 32)"},
    OptionRow{"--extended", "", "",
              [](CommandLine& line, const std::string&) { line.reading.alphabet = Alphabet::kExtended; },
              "key the extended signs too: : ( ) \" + @ ! & ; $ _, the\n"
              "                   national letters (other accented letters as their base\n"
              "                   letter) and prosigns such as <AR> <SK> <BT> (default: off)"},
    OptionRow{"--encoding", "", "NAME",
              [](CommandLine& line, const std::string& value) {
                // An unknown name refuses the line and leaves the encoding as it was.
                const std::optional<TextEncoding> encoding = TextEncodingNamed(value);
                if (!encoding) {
                  return Refuse(line, "--encoding: unknown encoding '" + value +
                                          "' (utf-8, cp437 or latin1)");
                }
                line.reading.encoding = encoding;
              },
              "the text's encoding: utf-8, cp437 or latin1 (default:\n"
              "                   utf-8 for a text that is valid UTF-8, else cp437)"},
    OptionRow{"--long", "", "",
              [](CommandLine& line, const std::string&) { line.reading.long_text = true; },
              "a text of 1 byte to 1 GiB instead of 1 to 32767 bytes, read\n"
              "                   piece by piece as it is keyed (default: off)"},
    OptionRow{"--captions", "", "FMT",
              [](CommandLine& line, const std::string& value) { line.captions.format = value; },
              "captions beside the audio file: lrc, srt or vtt"},
    OptionRow{"--captions-delay", "", "S",
              [](CommandLine& line, const std::string& value) { line.captions.delay = value; },
              "show each caption S seconds after its word (0 to 60)"},
    OptionRow{"--koch", "", "N",
              [](CommandLine& line, const std::string& value) { line.lesson.koch = value; },
              "key Koch lesson N (1 to 40) instead of a text"},
    OptionRow{"--groups", "", "",
              [](CommandLine& line, const std::string&) { line.lesson.groups = true; },
              "key random code groups"},
    OptionRow{"--chars", "", "SET",
              [](CommandLine& line, const std::string& value) { line.lesson.chars = value; },
              "the groups' characters (default A-Z, 0-9)"},
    OptionRow{"--group-size", "", "N|MIN-MAX",
              [](CommandLine& line, const std::string& value) { line.lesson.group_size = value; },
              "1 to 20 characters a group (default 5)"},
    OptionRow{"--weight", "", "SET",
              [](CommandLine& line, const std::string& value) { line.lesson.weight = value; },
              "these characters twice as often"},
    OptionRow{"--calls", "", "",
              [](CommandLine& line, const std::string&) { line.lesson.calls = true; },
              "key random callsigns"},
    OptionRow{"--words", "", "",
              [](CommandLine& line, const std::string&) { line.lesson.words = true; },
              "key random common words"},
    OptionRow{"--word-list", "", "FILE",
              [](CommandLine& line, const std::string& value) { line.lesson.word_list = value; },
              "key random words of FILE"},
    OptionRow{"--count", "", "N",
              [](CommandLine& line, const std::string& value) { line.lesson.count = value; },
              "a lesson of N groups"},
    OptionRow{"--minutes", "", "M",
              [](CommandLine& line, const std::string& value) { line.lesson.minutes = value; },
              "a lesson of M minutes (0.1 to 600; default 5)"},
    OptionRow{"--seed", "", "N",
              [](CommandLine& line, const std::string& value) { line.lesson.seed = value; },
              "the lesson made from seed N again"},
    OptionRow{"--key", "", "PATH",
              [](CommandLine& line, const std::string& value) { line.lesson.key = value; },
              "the lesson's answer to PATH"},
    OptionRow{"--help", "-h", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kHelp; },
              "show this text"},
    OptionRow{"--version", "-V", "",
              [](CommandLine& line, const std::string&) { line.action = Action::kVersion; },
              "show the version"},
};

// Names must match in full, so "--form" does not find --format. The pointer leads into the
// constant table and stays valid as long as the program runs.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    // Most rows have no short name; without the test for empty, an empty `name` would match the
    // first of them.
    if (name == row.name || (!row.short_name.empty() && name == row.short_name)) return &row;
  }
  return nullptr;
}

// Takes the option at `arguments[i]` (and its value), advancing `i` past
// what it used.
void TakeOption(const std::vector<std::string>& arguments, std::size_t& i, CommandLine& line) {
  const std::string& argument = arguments[i];
  // Only the first '=' splits, so "--output=a=b" gives the value "a=b". Without one, `equals` is
  // npos and substr takes the whole argument as the name. Short names split alike: "-o=x" gives
  // "x", but "-ox" is unknown.
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  const OptionRow* row = FindOption(name);
  if (row == nullptr) return Refuse(line, "unknown option '" + argument + "'");
  if (row->value_name.empty()) {
    if (equals != std::string::npos) return Refuse(line, name + " takes no value");
    return row->apply(line, "");
  }
  // A value after '=' is used even when empty; the next argument is then left alone.
  if (equals != std::string::npos) return row->apply(line, argument.substr(equals + 1));
  if (i + 1 >= arguments.size()) {
    // Only the placeholders N and S say "a number"; "--tone" at the end of the line, with its HZ,
    // is told it needs "a value".
    const bool number = row->value_name == "N" || row->value_name == "S";
    return Refuse(line, name + " needs " + (number ? "a number" : "a value"));
  }
  // The next argument is the value whatever it looks like: "--word-space -3" gets as far as the
  // range check, and "-o --print" names a file "--print". Advancing `i` keeps the caller's loop
  // from reading the value again as a name or an option.
  row->apply(line, arguments[++i]);
}

// True after --help and --version as well as after a refusal: in each case nothing more is to be
// read or checked.
bool Ends(const CommandLine& line) { return line.action != Action::kRun; }

// The character speed the options give, when it is one the command line
// takes; the batch run says what is wrong with any other.
std::optional<int> GivenWpm(const CommandLine& line) {
  // Both forms come back in words per minute, so the caller has one unit to compare. A speed out
  // of range gives nothing, just like no speed at all.
  if (line.wpm && kCommandLineWpmRange.Contains(*line.wpm)) return line.wpm;
  if (line.cpm && kCommandLineCpmRange.Contains(*line.cpm)) return WpmFromCpm(*line.cpm);
  return std::nullopt;
}

// Tests the overall speed before the word space and stops at the first fault, so a refused
// --farnsworth is not overwritten by a message about --word-space.
void CheckSpacing(CommandLine& line) {
  if (line.farnsworth) {
    const int overall = *line.farnsworth;
    const std::string option = "--farnsworth " + std::to_string(overall);
    if (!kCommandLineWpmRange.Contains(overall)) {
      return Refuse(line, option + ": the overall speed must be from " +
                              std::to_string(kCommandLineWpmRange.lowest) + " to " +
                              std::to_string(kCommandLineWpmRange.highest) + " words per minute");
    }
    // With --wpm 20, an overall speed of 25 is refused here. 20 passes, and ApplySpacingOptions
    // later treats it as no stretching. When GivenWpm has no speed to offer, the comparison is
    // skipped.
    if (const auto wpm = GivenWpm(line); wpm && overall > *wpm) {
      return Refuse(line, option + ": the overall speed must not be above the speed of the " +
                              "characters, " + std::to_string(*wpm) + " words per minute");
    }
    // On the screens the speed box chooses the characters' speed, up to its
    // own highest: an overall speed above that could never apply.
    if (!line.batch() && overall > kScreenWpmRange.highest) {
      return Refuse(line, option + ": the speed box goes up to " +
                              std::to_string(kScreenWpmRange.highest) +
                              " words per minute; give a faster speed with --wpm or --cpm");
    }
  }
  // The lower bound matters because ParseWholeNumber lets negative numbers through.
  if (line.word_space && (*line.word_space < 0 || *line.word_space > kMaxExtraWordSpace)) {
    Refuse(line, "--word-space " + std::to_string(*line.word_space) +
                     ": the extra space between words must be from 0 to " +
                     std::to_string(kMaxExtraWordSpace) + " units");
  }
}

}  // namespace

// Options and names may be mixed in any order: "NOTES --wpm 20" and "--wpm 20 NOTES" give the same
// result. When several options are wrong together, the order of the checks after the loop decides
// which message is given.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument are names, as is everything after "--", such as "-x" in "--
    // -x". The length test comes before argument[0] is looked at.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      line.names.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else {
      TakeOption(arguments, i, line);
      // Stops at the first option that ends the run, so whatever follows --help is not even read.
      // As the speed conflict is tested only after the loop, "--wpm 20 --cpm 100 --help" still
      // shows the help.
      if (Ends(line)) return line;
    }
  }
  // No Ends test is needed here: the loop is left at its end only with the action still kRun. From
  // here on each check needs one.
  if (line.wpm && line.cpm) Refuse(line, "give the speed once, with --wpm or with --cpm");
  if (!Ends(line)) CheckSpacing(line);
  if (!Ends(line) && line.print && (line.output || line.format)) {
    Refuse(line, "--print writes no file: it takes neither -o nor --format");
  }
  if (!Ends(line)) {
    if (const auto problem = OutputOptionsProblem(line)) Refuse(line, *problem);
  }
  if (!Ends(line)) {
    if (const auto problem = CaptionOptionsProblem(line)) Refuse(line, *problem);
  }
  if (!Ends(line)) {
    if (const auto problem = LessonOptionsProblem(line)) Refuse(line, *problem);
  }
  return line;
}

// Joining lets a name with a blank be typed without quotes: MY and NOTES become "MY NOTES". Empty
// arguments still add their blank, which is dropped at the front and kept elsewhere. Nothing but
// blanks gives an empty name.
std::string TypedName(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += names[i];
  }
  const auto first = joined.find_first_not_of(' ');
  return first == std::string::npos ? "" : joined.substr(first);
}

std::string CommandLineName(const std::vector<std::string>& names) {
  std::string name = TypedName(names);
  for (char& c : name) {
    // Only the 26 ASCII letters change, whatever the locale. The bytes of accented letters in
    // UTF-8 lie outside this range, so such names are not damaged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Expects a name already upper-cased by CommandLineName, since the ending is compared with ".TXT"
// exactly. Input and output are filled in even for a refused name, so callers must look at
// `accepted`.
FileNames NamesFromCommandLine(const std::string& command_line_name) {
  std::string working = command_line_name;
  const auto last = working.find_last_not_of(' ');
  // This has to come before a blank becomes a point, or "NOTES " would turn into "NOTES." and get
  // no ".TXT". A name of blanks only is emptied.
  working.erase(last == std::string::npos ? 0 : last + 1);
  // "NOTES TXT" becomes "NOTES.TXT". Only the first blank changes, so "MY NOTES" becomes
  // "MY.NOTES", which has a point, gets no ending and is not accepted.
  if (const auto blank = working.find(' '); blank != std::string::npos) working[blank] = '.';

  // Points are looked for only after the last slash: in "A.B/NOTES" the base starts at 4, the
  // folder's point does not count, and the input is "A.B/NOTES.TXT".
  const std::size_t slash = working.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  FileNames names;
  // A name ending in '/' names a folder, not a file: it stays as it is, and
  // is refused below.
  const bool has_point = working.find('.', base) != std::string::npos;
  // An empty name also has its base at its end, so it stays empty instead of becoming ".TXT".
  names.input = has_point || base == working.size() ? working : working + ".TXT";
  names.output = OutputNameFor(names.input, "MID");
  // The base is never past the end, so the subtraction cannot wrap around. Requiring four
  // characters after the slash refuses "D/" and the empty name, and also keeps the size() - 4 in
  // the comparison from wrapping.
  names.accepted = names.input.size() - base >= 4 &&
                   names.input.compare(names.input.size() - 4, 4, ".TXT") == 0;
  return names;
}

// Call this once request.wpm holds the final speed, and again if it changes.
void ApplySpacingOptions(const CommandLine& line, ConversionRequest& request) {
  // Cleared first so that a value from an earlier call does not outlive a change of speed.
  request.farnsworth_wpm.reset();
  // Only a slower overall speed stretches the gaps: at 20 words per minute 12 is kept, while 20 or
  // 25 is dropped without a message. That can happen when the speed is chosen after the options
  // were checked.
  if (line.farnsworth && *line.farnsworth < request.wpm) request.farnsworth_wpm = line.farnsworth;
  request.extra_word_units = line.word_space.value_or(0);
}

// The option lines come from kOptions, so they cannot drift from what the parser accepts; the text
// before and after them is fixed and must be kept in step by hand.
std::string UsageText() {
  std::string text =
      "Usage: morsemid [OPTION]... [NAME]\n"
      "       morsemid --wpm N [OPTION]... NAME | --cpm N [OPTION]... NAME\n"
      "       morsemid --print [OPTION]... NAME\n"
      "\n"
      "Turns a text file into a Standard MIDI File, or an audio file (WAV, FLAC,\n"
      "Ogg Vorbis, Ogg Opus, MP3), that sounds it as Morse code.\n"
      "\n"
      "  NAME             the text file: NOTES or NOTES.TXT reads NOTES.TXT and\n"
      "                   writes NOTES.MID (the file's name up to its first point,\n"
      "                   then MID); names are matched without regard to case.\n"
      "                   Without NAME, a menu lists the .TXT files of the current\n"
      "                   directory.\n";
  for (const OptionRow& row : kOptions) {
    std::string names(row.short_name);
    if (!names.empty()) names += ", ";
    names += row.name;
    if (!row.value_name.empty()) {
      names += ' ';
      names += row.value_name;
    }
    // A name too long for its column puts its text on the next line.
    if (names.size() >= 17) names += "\n" + std::string(18, ' ');
    // Short names are filled up to 17 characters, which with the two blanks in front makes column
    // 19. A name of 16, such as "--word-list FILE", still keeps one blank before its text.
    names.resize(std::max<std::size_t>(names.size() + 1, 17), ' ');
    text += "  ";
    text += names;
    text += row.usage;
    text += '\n';
  }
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
