#include "app/options/command_line.h"
#include "app/sources/words_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "app/options/request_check.h"

namespace morsemid {
namespace {

struct NameCase {
  std::vector<std::string> arguments;
  std::string input;
  std::string output;
  bool accepted;
};

class NamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesTest, TailGivesTheNamesAndOutcome) {
  const NameCase& c = GetParam();
  const FileNames names = NamesFromCommandLine(CommandLineName(c.arguments));
  EXPECT_EQ(names.input, c.input);
  EXPECT_EQ(names.output, c.output);
  EXPECT_EQ(names.accepted, c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, NamesTest,
    ::testing::Values(NameCase{{"notes.txt"}, "NOTES.TXT", "NOTES.MID", true},
                      NameCase{{"NOTES"}, "NOTES.TXT", "NOTES.MID", true},
                      NameCase{{"NOTES", "TXT"}, "NOTES.TXT", "NOTES.MID", true},
                      NameCase{{"  NOTES.TXT  "}, "NOTES.TXT", "NOTES.MID", true},
                      NameCase{{"A.B.TXT"}, "A.B.TXT", "A.MID", true},
                      NameCase{{"DIR.1\\NOTES.TXT"}, "DIR.1\\NOTES.TXT", "DIR.MID", true},
                      NameCase{{"MY", "NOTES.TXT"}, "MY.NOTES.TXT", "MY.MID", true},
                      NameCase{{"MY", "OWN", "NOTES"}, "MY.OWN NOTES", "MY.MID", false},
                      NameCase{{"NOTES.DOC"}, "NOTES.DOC", "NOTES.MID", false},
                      NameCase{{"NOTES."}, "NOTES.", "NOTES.MID", false},
                      NameCase{{"notes.txt.bak"}, "NOTES.TXT.BAK", "NOTES.MID", false},
                      NameCase{{"samples/paris"}, "samples/PARIS.TXT", "samples/PARIS.MID", true},
                      NameCase{{"TXT"}, "TXT.TXT", "TXT.MID", true},
                      // Points, blanks and letter case in folders are kept
                      // as typed: the rules apply to the file's own name.
                      NameCase{{"/tmp/t/my.dir/PARIS.TXT"}, "/tmp/t/my.dir/PARIS.TXT",
                               "/tmp/t/my.dir/PARIS.MID", true},
                      NameCase{{"./PARIS.TXT"}, "./PARIS.TXT", "./PARIS.MID", true},
                      NameCase{{"../w/PARIS"}, "../w/PARIS.TXT", "../w/PARIS.MID", true},
                      NameCase{{"my.dir/PARIS.DOC"}, "my.dir/PARIS.DOC", "my.dir/PARIS.MID",
                               false},
                      NameCase{{"my dir/P"}, "my dir/P.TXT", "my dir/P.MID", true},
                      NameCase{{"my", "dir/P"}, "my dir/P.TXT", "my dir/P.MID", true},
                      NameCase{{"My Dir.1/notes txt "}, "My Dir.1/NOTES.TXT",
                               "My Dir.1/NOTES.MID", true},
                      NameCase{{"a b/c d/p q r"}, "a b/c d/P.Q R", "a b/c d/P.MID", false},
                      NameCase{{"Sub/"}, "Sub/", "Sub/.MID", false},
                      NameCase{{"a.b/"}, "a.b/", "a.b/.MID", false}));

TEST(CommandLineNameTest, UpperCasesOnlyAsciiLettersAndKeepsTheRest) {
  EXPECT_EQ(CommandLineName({"caffè-1_x.txt"}), "CAFFè-1_X.TXT");
}

TEST(CommandLineNameTest, BlanksOnlySelectTheMenu) {
  EXPECT_EQ(CommandLineName({}), "");
  EXPECT_EQ(CommandLineName({"   ", " "}), "");
}

TEST(CommandLineNameTest, OnlyTheFilesOwnNameIsUpperCased) {
  EXPECT_EQ(CommandLineName({"my dir/Sub/notes.txt"}), "my dir/Sub/NOTES.TXT");
  EXPECT_EQ(CommandLineName({"/home/me/notes/nope"}), "/home/me/notes/NOPE");
  EXPECT_EQ(CommandLineName({"dir.1\\notes"}), "DIR.1\\NOTES");  // '\\' is no folder
}

TEST(CommandLineNameTest, InnerBlanksStay) {
  EXPECT_EQ(CommandLineName({" a  b "}), "A  B ");
}

struct OptionCase {
  std::vector<std::string> arguments;
  CommandLine::Action action;
  std::optional<int> wpm;
  std::optional<int> cpm;
  std::vector<std::string> names;
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, ParsesOptionsBeforeNames) {
  const OptionCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.action, c.action);
  if (c.action != CommandLine::Action::kRun) return;
  EXPECT_EQ(line.wpm, c.wpm);
  EXPECT_EQ(line.cpm, c.cpm);
  EXPECT_EQ(line.names, c.names);
}

using Action = CommandLine::Action;
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionsTest,
    ::testing::Values(
        OptionCase{{}, Action::kRun, {}, {}, {}},
        OptionCase{{"--wpm", "12", "NOTES"}, Action::kRun, 12, {}, {"NOTES"}},
        OptionCase{{"NOTES", "--cpm=55"}, Action::kRun, {}, 55, {"NOTES"}},
        OptionCase{{"--", "--wpm", "-"}, Action::kRun, {}, {}, {"--wpm", "-"}},
        // "-" is the standard input: for a batch run only, not the screens.
        OptionCase{{"--print", "-"}, Action::kRun, {}, {}, {"-"}},
        OptionCase{{"-"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--help", "--bogus"}, Action::kHelp, {}, {}, {}},
        OptionCase{{"-V"}, Action::kVersion, {}, {}, {}},
        OptionCase{{"--wpm"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm", "fast", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm=12x", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm", "12", "--cpm", "60", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--colour"}, Action::kUsageError, {}, {}, {}}));

TEST(CommandLineTest, BatchWhenASpeedIsGiven) {
  EXPECT_TRUE(ParseCommandLine({"--wpm", "5", "X"}).batch());
  EXPECT_FALSE(ParseCommandLine({"X"}).batch());
}

TEST(CommandLineTest, PrintingIsABatchRunWithOrWithoutASpeed) {
  EXPECT_TRUE(ParseCommandLine({"--print", "X"}).batch());
  EXPECT_TRUE(ParseCommandLine({"X", "--print", "--cpm", "60"}).print);
  EXPECT_FALSE(ParseCommandLine({"--farnsworth", "5", "--word-space", "3", "X"}).batch());
  EXPECT_FALSE(ParseCommandLine({"--", "--print"}).print);
}

struct SpacingCase {
  std::vector<std::string> arguments;
  std::optional<int> farnsworth;
  std::optional<int> word_space;
  std::string error;  // empty: accepted
};

// An option that takes one value takes it once, in whatever spelling; a
// number too large for any range is out of range, with the range and the
// number as typed.
// A tone of 400 digits and one of 400 zeros after the point: beyond what a
// double holds, the one out of range, the other 0. (Built by appending:
// GCC 12's -Wrestrict misjudges a literal put before a string.)
const std::string kHugeTone = std::string("1").append(400, '0').append(".5");
const std::string kTinyTone = std::string("0.").append(400, '0').append("1");

TEST(CommandLineTest, OneValueOnceAndHugeNumbersOutOfRange) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--wpm", "12", "--wpm", "12", "X"}, "--wpm is given twice ('12' and '12'): give it once"},
      {{"--wpm=12", "--wpm", "15", "X"}, "--wpm is given twice ('12' and '15'): give it once"},
      {{"-o", "a.mid", "--output=b.mid", "X"},
       "--output is given twice ('a.mid' and 'b.mid'): give it once"},
      {{"--format", "wav", "--format", "mp3", "X"},
       "--format is given twice ('wav' and 'mp3'): give it once"},
      {{"--encoding", "cp437", "--encoding", "latin1", "X"},
       "--encoding is given twice ('cp437' and 'latin1'): give it once"},
      {{"--wpm", "12", "--cpm", "60", "X"}, "give the speed once, with --wpm or with --cpm"},
      {{"--wpm", "99999999999999999999", "X"},
       "--wpm 99999999999999999999: the speed must be from 2 to 60 words per minute"},
      {{"--cpm", "-99999999999999999999", "X"},
       "--cpm -99999999999999999999: the speed must be from 10 to 300 characters per minute"},
      {{"--farnsworth", "99999999999999999999", "--wpm", "20", "X"},
       "--farnsworth 99999999999999999999: the overall speed must be from 2 to 60 words per "
       "minute"},
      {{"--word-space", "4294967296", "X"},
       "--word-space 4294967296: the extra space between words must be from 0 to 40 units"},
      {{"--format", "mp3", "--bitrate", "99999999999999999999", "X"},
       "--bitrate 99999999999999999999: MP3 at 16000 Hz takes 8 to 160 kbit/s"},
      {{"--wpm", "12x", "X"}, "--wpm needs a whole number from 2 to 60, not '12x'"},
      {{"--tone", kHugeTone, "X"}, "--tone " + kHugeTone + ": the tone must be from 200 to 2000 Hz"},
      {{"--tone", kTinyTone, "X"}, "--tone " + kTinyTone + ": the tone must be from 200 to 2000 Hz"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, Action::kUsageError);
    EXPECT_EQ(line.error, error);
  }
  // A number nearer to 0 than a double reaches is 0, which a rise may be.
  const CommandLine tiny =
      ParseCommandLine({"--format", "wav", "--rise", "0." + std::string(400, '0') + "1", "X"});
  ASSERT_EQ(tiny.action, Action::kRun) << tiny.error;
  EXPECT_EQ(tiny.rise_ms, 0.0);
  EXPECT_EQ(ParseCommandLine({"--format", "wav", "--rise", "1e-99999999999999999999", "X"}).rise_ms,
            0.0);
  // Options without a value may stand twice: saying --long again changes
  // nothing.
  EXPECT_EQ(ParseCommandLine({"--long", "--long", "--print", "--print", "X"}).action, Action::kRun);
}

TEST(CommandLineTest, SpacingOptionsAndTheirLimits) {
  const SpacingCase cases[] = {
      {{"--wpm", "25", "--farnsworth", "15", "X"}, 15, {}, ""},
      {{"--farnsworth=15", "--wpm=25", "X"}, 15, {}, ""},
      {{"--farnsworth", "20", "--wpm", "20", "X"}, 20, {}, ""},
      {{"--cpm", "96", "--farnsworth", "20", "X"}, 20, {}, ""},  // 96 CPM is 20 WPM
      {{"--farnsworth", "2", "X"}, 2, {}, ""},                   // the speed box decides
      {{"--farnsworth", "20", "X"}, 20, {}, ""},
      {{"--farnsworth", "21", "X"}, {}, {}, "the speed box goes up to 20 words per minute"},
      {{"--farnsworth", "60", "--print", "X"}, 60, {}, ""},
      {{"--word-space", "0", "X"}, {}, 0, ""},
      {{"--word-space=40", "--farnsworth", "5", "X"}, 5, 40, ""},
      // The speed is checked with the rest of the line, first.
      {{"--wpm", "61", "--farnsworth", "30", "X"}, {}, {}, "--wpm 61: the speed must be from 2"},
      {{"--wpm", "20", "--farnsworth", "21", "X"}, {}, {}, "must not be above"},
      {{"--cpm", "100", "--farnsworth", "21", "X"}, {}, {}, "characters, 20 words per minute"},
      {{"--farnsworth", "1", "X"}, {}, {}, "from 2 to 60 words per minute"},
      {{"--farnsworth", "61", "X"}, {}, {}, "from 2 to 60 words per minute"},
      {{"--farnsworth", "-5", "X"}, {}, {}, "from 2 to 60"},
      {{"--farnsworth", "fast", "X"}, {}, {}, "--farnsworth needs a whole number from 2 to the chosen speed, not 'fast'"},
      // A lesson printed without a speed is timed at 20 words per minute.
      {{"--koch", "3", "--farnsworth", "20", "--print"}, 20, {}, ""},
      {{"--koch", "3", "--farnsworth", "21", "--print"}, {}, {},
       "--farnsworth 21: the overall speed must not be above the speed of the characters, 20 words "
       "per minute"},
      {{"--farnsworth"}, {}, {}, "--farnsworth needs a whole number from 2 to the chosen speed"},
      {{"--word-space", "41", "X"}, {}, {}, "from 0 to 40 units"},
      {{"--word-space", "-1", "X"}, {}, {}, "from 0 to 40 units"},
      {{"--word-space"}, {}, {}, "--word-space needs a whole number from 0 to 40"},
      {{"--print=yes", "X"}, {}, {}, "--print takes no value"},
      {{"--print", "-o", "X.WAV", "X"}, {}, {}, "--print writes no file"},
      {{"--format", "mp3", "--print", "X"}, {}, {}, "--print writes no file"},
  };
  for (const auto& [arguments, farnsworth, word_space, error] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const CommandLine line = ParseCommandLine(arguments);
    if (error.empty()) {
      ASSERT_EQ(line.action, Action::kRun) << line.error;
      EXPECT_EQ(line.farnsworth, farnsworth);
      EXPECT_EQ(line.word_space, word_space);
    } else {
      EXPECT_EQ(line.action, Action::kUsageError);
      EXPECT_NE(line.error.find(error), std::string::npos) << line.error;
    }
  }
}

TEST(CommandLineTest, SpacingReachesTheRequestAtTheChosenSpeed) {
  struct Case {
    std::vector<std::string> arguments;
    int wpm;
    std::optional<int> farnsworth_wpm;
    int extra_word_units;
  };
  const Case cases[] = {
      {{"X"}, 12, {}, 0},
      {{"--farnsworth", "10", "X"}, 15, 10, 0},
      {{"--farnsworth", "10", "--word-space", "7", "X"}, 15, 10, 7},
      {{"--word-space", "7", "X"}, 15, {}, 7},
      // Chosen on the screen at the overall speed: no stretching.
      {{"--farnsworth", "10", "X"}, 10, {}, 0},
  };
  for (const auto& [arguments, wpm, farnsworth_wpm, extra_word_units] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    ConversionRequest request;
    request.wpm = wpm;
    request.farnsworth_wpm = 3;  // left from elsewhere: replaced
    request.extra_word_units = 9;
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(FarnsworthProblem(line, wpm), std::nullopt);
    ApplySpacingOptions(line, request);
    EXPECT_EQ(request.wpm, wpm);
    EXPECT_EQ(request.farnsworth_wpm, farnsworth_wpm);
    EXPECT_EQ(request.extra_word_units, extra_word_units);
  }
}

// The speed the screens choose is held to the rule the line's own speed
// is: an overall speed above it is refused, never dropped.
TEST(CommandLineTest, AnOverallSpeedAboveTheChosenSpeedIsRefused) {
  for (const auto& [arguments, wpm, message] :
       {std::tuple<std::vector<std::string>, int, std::string>{
            {"--farnsworth", "18", "X"}, 5,
            "--farnsworth 18: the overall speed must not be above the speed of the characters, 5 "
            "words per minute"},
        {{"--farnsworth=011", "X"}, 10,
         "--farnsworth 011: the overall speed must not be above the speed of the characters, 10 "
         "words per minute"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.action, Action::kRun) << line.error;
    EXPECT_EQ(FarnsworthProblem(line, wpm), (OptionProblem{"--farnsworth", message}));
    // At the overall speed itself, and above it, the spacing fits.
    EXPECT_EQ(FarnsworthProblem(line, *line.farnsworth), std::nullopt);
    EXPECT_EQ(FarnsworthProblem(line, *line.farnsworth + 1), std::nullopt);
  }
  EXPECT_EQ(FarnsworthProblem(ParseCommandLine({"X"}), 2), std::nullopt);
}

struct ReadingCase {
  std::vector<std::string> arguments;
  Alphabet alphabet;
  std::optional<TextEncoding> encoding;
  bool long_text;
};

TEST(CommandLineTest, HowTheTextIsRead) {
  const ReadingCase cases[] = {
      {{"--wpm", "12", "X"}, Alphabet::kStandard, std::nullopt, false},
      {{"--extended", "X"}, Alphabet::kExtended, std::nullopt, false},
      {{"X", "--encoding", "latin1"}, Alphabet::kStandard, TextEncoding::kLatin1, false},
      {{"--encoding=UTF-8", "--extended", "X"}, Alphabet::kExtended, TextEncoding::kUtf8, false},
      {{"--long", "--encoding", "cp437", "X"}, Alphabet::kStandard, TextEncoding::kCp437, true},
  };
  for (const ReadingCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    ASSERT_EQ(line.action, Action::kRun) << line.error;
    EXPECT_EQ(line.reading.alphabet, c.alphabet);
    EXPECT_EQ(line.reading.encoding, c.encoding);
    EXPECT_EQ(line.reading.long_text, c.long_text);
    EXPECT_EQ(line.names, std::vector<std::string>{"X"});
  }
}

TEST(CommandLineTest, UnknownOrMissingEncodingIsAUsageError) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--encoding", "ebcdic", "X"}, "--encoding: unknown encoding 'ebcdic' (utf-8, cp437 or latin1)"},
      {{"--encoding=", "X"}, "--encoding: unknown encoding '' (utf-8, cp437 or latin1)"},
      {{"X", "--encoding"}, "--encoding needs a value"},
      {{"--extended=yes", "X"}, "--extended takes no value"},
      {{"--long=1", "X"}, "--long takes no value"},
  };
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, Action::kUsageError) << error;
    EXPECT_EQ(line.error, error);
  }
}

TEST(CommandLineTest, TheUsageTextNamesTheReadingOptions) {
  const std::string text = UsageText();
  for (const std::string_view option : {"\n  --extended  ", "\n  --encoding NAME  ", "\n  --long  "}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// --play sounds any text, batch or on the screens, alone or beside a file;
// it prints nothing, and a format is only for the file beside it.
TEST(CommandLineTest, PlayAloneOrBesideAFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--play", "--wpm", "20", "--text", "PARIS"}, ""},
      {{"--play", "--wpm", "20", "NOTES"}, ""},
      {{"--play", "NOTES"}, ""},
      {{"--play"}, ""},
      {{"--play", "--cpm", "100", "--rate", "48000", "--tone", "600", "--rise", "2", "NOTES"}, ""},
      {{"--play", "--wpm", "20", "--format", "mp3", "-o", "n.mp3", "NOTES"}, ""},
      {{"--play", "--wpm", "20", "--text", "SOS", "-o", "sos.wav"}, ""},
      {{"--play", "--wpm", "20", "--bitrate", "64", "NOTES"}, "--bitrate does not apply"},
      {{"--play", "--wpm", "20", "--rate", "7999", "NOTES"}, "--rate 7999"},
      {{"--play", "--print", "NOTES"}, "--play sounds the text, --print prints it"},
      {{"--play", "--wpm", "20", "--format", "wav", "NOTES"}, "--play writes no file"},
      {{"--play=yes", "NOTES"}, "--play takes no value"},
      {{"--play", "--wpm", "20", "-o", "x.wav", "-"}, "-: --play with -o reads the text twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    if (c.error.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
      EXPECT_TRUE(line.play);
    } else {
      EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
  }
}

// --text and `-` have no name: for batch runs only, with -o or --print;
// the words are kept exactly as given.
TEST(TextWithoutNameTest, NeedsABatchRunWithAnOutputOrPrint) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--wpm", "20", "--text", "CQ DE IW0ABC", "-o", "cq.mid"}, ""},
      {{"--print", "--text", "SOS"}, ""},
      {{"--cpm", "100", "-o", "-", "--format", "wav", "-"}, ""},
      {{"--print", "-"}, ""},
      {{"--text", "SOS"}, "--text is for runs without a screen"},
      {{"-"}, "- (the standard input) is for runs without a screen"},
      {{"--wpm", "20", "--text", "SOS"}, "--text has no name to write to: give -o PATH"},
      {{"--wpm", "20", "-"}, "- (the standard input) has no name to write to"},
      {{"--print", "--text", "SOS", "NOTES"}, "--text keys the words given: it takes no NAME"},
      // Without --format, -o - names no format.
      {{"--wpm", "20", "--text", "SOS", "-o", "-"}, "-o -: the extension names no format"},
      // The screens own the terminal.
      {{"--format", "wav", "-o", "-", "NOTES"}, "-o - is for runs without a screen"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    if (c.error.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    } else {
      EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << c.error;
      EXPECT_EQ(line.error.find(c.error), 0u) << line.error;
    }
  }
  EXPECT_EQ(ParseCommandLine({"--print", "--text", " CQ  DE "}).Given(WordsSource()), " CQ  DE ");
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// The standard input made /dev/null for one test: no terminal there.
class NoTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = dup(STDIN_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    ASSERT_EQ(dup2(null, STDIN_FILENO), STDIN_FILENO);
    close(null);
  }
  void TearDown() override {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

// --copy plays and writes nothing, from a text named or given, on a
// terminal; --weak only for generated groups (Koch lessons, code groups).
TEST_F(NoTerminalTest, CopyCheckOptions) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--copy", "-o", "x.mid", "NOTES"}, "--copy plays the text and writes no file"},
      {{"--copy", "--print", "NOTES"}, "--copy plays the text and writes no file"},
      {{"--copy", "--format", "wav", "NOTES"}, "--copy plays the text and writes no file"},
      {{"--copy", "--wpm", "20", "-"},
       "- (the standard input): the copy check takes the keyboard; give a generated lesson, --text WORDS or NAME"},
      {{"--copy", "--wpm", "20"}, "--copy with --wpm or --cpm needs a generated lesson, --text WORDS or NAME"},
      {{"--copy", "--text", "SOS", "NOTES"}, "--text keys the words given: it takes no NAME"},
      // Otherwise right, but the copy is typed on a terminal.
      {{"--copy", "NOTES"}, "--copy needs a terminal"},
      {{"--copy", "--wpm", "20", "--text", "CQ"}, "--copy needs a terminal"},
      {{"--copy"}, "--copy needs a terminal"},
      {{"--weak", "--copy", "NOTES"}, "--weak weights generated groups"},
      {{"--weak", "--wpm", "20", "-o", "x.mid", "NOTES"}, "--weak weights generated groups"},
      {{"--weak", "--calls", "--count", "5", "--print"}, "--weak weights generated groups"},
      // A lesson is played for the copy check as any text is.
      {{"--copy", "--koch", "5", "--wpm", "20"}, "--copy needs a terminal"},
      {{"--copy", "--weak", "--groups"}, "--copy needs a terminal"},
      {{"--copy", "--head-copy", "--calls", "--wpm", "20"}, "--copy needs a terminal"},
      {{"--copy", "--words", "--wpm", "20"}, "--copy needs a terminal"},
      {{"--head-copy", "--wpm", "20", "--play", "--text", "CQ"}, "--head-copy hides the copy"},
      // --hide keeps back a lesson's groups played without the screens.
      {{"--hide", "--koch", "5", "--wpm", "20", "-o", "x.mid"}, "--hide keeps back the groups"},
      {{"--hide", "--play", "--wpm", "20", "--text", "CQ"}, "--hide keeps back the groups"},
      {{"--hide", "--play", "--koch", "5"}, "--hide keeps back the groups"},
      {{"--hide", "--copy", "--koch", "5", "--wpm", "20"}, "--hide keeps back the groups"},
  };
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << error;
    EXPECT_EQ(line.error.find(error), 0u) << line.error;
  }
}

// Every generated lesson plays at once, with its groups shown or kept
// back, and with the spacing and tone options.
TEST_F(NoTerminalTest, GeneratedLessonsPlay) {
  const std::vector<std::string> cases[] = {
      {"--koch", "5", "--play", "--wpm", "20", "--count", "5", "--seed", "3"},
      {"--koch", "5", "--play", "--hide", "--wpm", "20"},
      {"--groups", "--play", "--cpm", "100", "--farnsworth", "10", "--tone", "700"},
      {"--calls", "--play", "--wpm", "20", "--word-space", "3", "--rise", "4"},
      {"--words", "--play", "--wpm", "20", "-o", "x.wav"},
  };
  for (const auto& arguments : cases) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << arguments[0] << ": " << line.error;
    EXPECT_TRUE(line.play);
  }
}

TEST(CopyOptionsTest, CopyAndWeakAreRead) {
  // The check refuses them here (no terminal, no generated text); what was
  // read stays in the line.
  const CommandLine line = ParseCommandLine({"--copy", "--weak", "NOTES"});
  EXPECT_TRUE(line.copy);
  EXPECT_TRUE(line.weak);
  EXPECT_FALSE(ParseCommandLine({"NOTES"}).copy);
  EXPECT_EQ(ParseCommandLine({"--copy=1"}).error, "--copy takes no value");
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// Every option --help lists with a value, and the value's name.
std::vector<std::pair<std::string, std::string>> OptionsWithValues() {
  static const std::regex kOptionLine(R"(^  (?:-[A-Za-z], )?(--[a-z-]+) ([^ ]+))");
  std::vector<std::pair<std::string, std::string>> options;
  std::istringstream usage(UsageText());
  for (std::string line; std::getline(usage, line);) {
    std::smatch option;
    if (std::regex_search(line, option, kOptionLine)) options.emplace_back(option[1], option[2]);
  }
  return options;
}

// A value that is no number gets one message from every number option,
// with the range; a value of the right kind passes that reading and is
// left to the option's own check. A value named as a number (N, HZ, ...)
// is read as one, so that an option added without saying so fails here.
TEST(CommandLineTest, EveryNumberOptionSaysTheSameOfAValueThatIsNoNumber) {
  static const std::regex kNeeds(R"(^(--[a-z-]+) needs (a whole number|a number) from ((-?[0-9.]+) to [^,]+))");
  static const std::set<std::string> kNumberNames = {"N", "S", "M", "HZ", "MS", "KBPS", "DB", "RATE"};
  // The options known to take numbers, and whether whole ones only.
  const std::map<std::string, bool> known = {
      {"--wpm", true},     {"--cpm", true},       {"--farnsworth", true}, {"--word-space", true},
      {"--tone", false},   {"--rate", true},      {"--rise", false},      {"--bitrate", true},
      {"--jobs", true},    {"--captions-delay", false}, {"--repeat", true}, {"--snr", false},
      {"--bandwidth", false}, {"--qsb", false},   {"--flutter", false},   {"--qrm", true},
      {"--qrn", false},    {"--chirp", false},    {"--koch", true},       {"--count", true},
      {"--minutes", false}, {"--seed", true},   {"--split-minutes", false}, {"--split-words", true},
      {"--pass", true},     {"--key-code", true},   {"--ramp", true},
  };
  std::set<std::string> found;
  for (const auto& [option, value_name] : OptionsWithValues()) {
    SCOPED_TRACE(option + " " + value_name);
    const CommandLine garbage = ParseCommandLine({option, "1x", "X"});
    std::smatch needs;
    const bool number = std::regex_search(garbage.error, needs, kNeeds);
    if (!number) {
      EXPECT_EQ(kNumberNames.count(value_name), 0u) << "not read as a number: " << garbage.error;
      EXPECT_EQ(known.count(option), 0u) << garbage.error;
      EXPECT_EQ(garbage.error.find("number"), std::string::npos) << garbage.error;
      continue;
    }
    found.insert(option);
    const bool whole = needs[2] == "a whole number";
    EXPECT_EQ(needs[1], option);
    EXPECT_EQ(garbage.error, option + " needs " + needs[2].str() + " from " + needs[3].str() + ", not '1x'");
    if (known.count(option) != 0) {
      EXPECT_EQ(known.at(option), whole);
    }
    const std::string lowest = needs[4];
    const std::string needs_text = option + " needs " + needs[2].str() + " from " + needs[3].str();
    // The same message for each way a value can fail to be a number, and
    // without a value the same words without one.
    for (const std::string bad : {"", "x", " 1", "1 ", "1,5", "0x10", "--", "1e", "inf", "nan"}) {
      EXPECT_EQ(ParseCommandLine({option + "=" + bad, "X"}).error, needs_text + ", not '" + bad + "'") << bad;
    }
    EXPECT_EQ(ParseCommandLine({option}).error, needs_text);
    const std::string fraction = ParseCommandLine({option, "1.5", "X"}).error;
    EXPECT_EQ(fraction.rfind(needs_text, 0) == 0, whole) << fraction;
    // The lowest of the range is a number the option takes.
    const std::string at_lowest = ParseCommandLine({option, lowest, "X"}).error;
    EXPECT_NE(at_lowest.rfind(option + " needs a", 0), 0u) << at_lowest;
  }
  for (const auto& [option, whole] : known) EXPECT_EQ(found.count(option), 1u) << option << " is no number option";
}

}  // namespace
}  // namespace morsemid
