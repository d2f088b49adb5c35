/*
 * Checks how program arguments become file names and settings, without running a conversion. Names
 * take two steps: CommandLineName joins and upper-cases the arguments, then NamesFromCommandLine
 * derives the input and output names and says whether the input is accepted. Options go through
 * ParseCommandLine, whose result holds an action, the speeds, the reading settings, the remaining
 * names and an error text. The tables give the arguments first and the expected result after them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

// `output` is expected even where `accepted` is false: a refused name still gets its .MID name
// worked out.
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

// A name without a point gets .TXT, and the output is cut at the first point after the last slash:
// A.B.TXT gives A.MID. A backslash does not count as a folder mark there, so DIR.1\NOTES.TXT gives
// DIR.MID. Between arguments the first gap becomes a point and a later one stays blank: MY OWN
// NOTES reads as MY.OWN NOTES, which does not end in .TXT and is refused.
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
                      NameCase{{"samples/paris"}, "SAMPLES/PARIS.TXT", "SAMPLES/PARIS.MID", true},
                      NameCase{{"TXT"}, "TXT.TXT", "TXT.MID", true},
                      // Points in folders leave the file's own name alone.
                      NameCase{{"/tmp/t/my.dir/PARIS.TXT"}, "/TMP/T/MY.DIR/PARIS.TXT",
                               "/TMP/T/MY.DIR/PARIS.MID", true},
                      NameCase{{"./PARIS.TXT"}, "./PARIS.TXT", "./PARIS.MID", true},
                      NameCase{{"../w/PARIS"}, "../W/PARIS.TXT", "../W/PARIS.MID", true},
                      NameCase{{"my.dir/PARIS.DOC"}, "MY.DIR/PARIS.DOC", "MY.DIR/PARIS.MID",
                               false},
                      NameCase{{"a.b/"}, "A.B/", "A.B/.MID", false}));

TEST(CommandLineNameTest, UpperCasesOnlyAsciiLettersAndKeepsTheRest) {
  // The è is two bytes in UTF-8, both outside ASCII, and must come through unchanged or the name
  // would point to another file.
  EXPECT_EQ(CommandLineName({"caffè-1_x.txt"}), "CAFFè-1_X.TXT");
}

TEST(CommandLineNameTest, BlanksOnlySelectTheMenu) {
  EXPECT_EQ(CommandLineName({}), "");
  EXPECT_EQ(CommandLineName({"   ", " "}), "");
}

TEST(CommandLineNameTest, InnerBlanksStay) {
  // Only the leading blank goes here; the inner pair and the trailing one are kept. The table
  // above shows that trailing blanks are gone from the final file names.
  EXPECT_EQ(CommandLineName({" a  b "}), "A  B ");
}

// An empty `wpm` or `cpm` means that the speed was not given, which is different from a speed of
// zero.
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
  // For help, version and usage errors only the action is compared, so the empty fields of those
  // rows are fillers and not expectations.
  if (c.action != CommandLine::Action::kRun) return;
  EXPECT_EQ(line.wpm, c.wpm);
  EXPECT_EQ(line.cpm, c.cpm);
  EXPECT_EQ(line.names, c.names);
}

using Action = CommandLine::Action;
// Options may also follow a name, as in NOTES --cpm=55. After "--" everything is a name, even
// --wpm, and a lone "-" is a name as well. --help wins over the unknown option behind it. A number
// must be whole, so 12x is refused, and so are the two speeds together.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionsTest,
    ::testing::Values(
        OptionCase{{}, Action::kRun, {}, {}, {}},
        OptionCase{{"--wpm", "12", "NOTES"}, Action::kRun, 12, {}, {"NOTES"}},
        OptionCase{{"NOTES", "--cpm=55"}, Action::kRun, {}, 55, {"NOTES"}},
        OptionCase{{"--", "--wpm", "-"}, Action::kRun, {}, {}, {"--wpm", "-"}},
        OptionCase{{"-"}, Action::kRun, {}, {}, {"-"}},
        OptionCase{{"--help", "--bogus"}, Action::kHelp, {}, {}, {}},
        OptionCase{{"-V"}, Action::kVersion, {}, {}, {}},
        OptionCase{{"--wpm"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm", "fast", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm=12x", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--wpm", "12", "--cpm", "60", "X"}, Action::kUsageError, {}, {}, {}},
        OptionCase{{"--colour"}, Action::kUsageError, {}, {}, {}}));

TEST(CommandLineTest, BatchWhenASpeedIsGiven) {
  // Here a speed alone decides it: the same name without one is not a batch run.
  EXPECT_TRUE(ParseCommandLine({"--wpm", "5", "X"}).batch());
  EXPECT_FALSE(ParseCommandLine({"X"}).batch());
}

struct ReadingCase {
  std::vector<std::string> arguments;
  Alphabet alphabet;
  std::optional<TextEncoding> encoding;
  bool long_text;
};

TEST(CommandLineTest, HowTheTextIsRead) {
  // The first row pins the defaults: the standard alphabet, no encoding chosen and no long text.
  // The encoding name is accepted as utf-8 in capitals too, and the options work on either side of
  // the name.
  const ReadingCase cases[] = {
      {{"--wpm", "12", "X"}, Alphabet::kStandard, std::nullopt, false},
      {{"--extended", "X"}, Alphabet::kExtended, std::nullopt, false},
      {{"X", "--encoding", "latin1"}, Alphabet::kStandard, TextEncoding::kLatin1, false},
      {{"--encoding=UTF-8", "--extended", "X"}, Alphabet::kExtended, TextEncoding::kUtf8, false},
      {{"--long", "--encoding", "cp437", "X"}, Alphabet::kStandard, TextEncoding::kCp437, true},
  };
  for (const ReadingCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // Stops the test at the first row that fails to parse and prints the parser's message, since
    // the fields below would tell nothing then.
    ASSERT_EQ(line.action, Action::kRun) << line.error;
    EXPECT_EQ(line.reading.alphabet, c.alphabet);
    EXPECT_EQ(line.reading.encoding, c.encoding);
    EXPECT_EQ(line.reading.long_text, c.long_text);
    EXPECT_EQ(line.names, std::vector<std::string>{"X"});
  }
}

TEST(CommandLineTest, UnknownOrMissingEncodingIsAUsageError) {
  // An empty value and a missing one are told apart: "--encoding=" names an unknown encoding '',
  // while "--encoding" as the last argument needs a value. A switch that takes no value refuses
  // any "=" part, even "yes".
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
    // Compared whole, so a change of wording in the parser must be made here too. The text carries
    // no "morsemid: " in front.
    EXPECT_EQ(line.error, error);
  }
}

TEST(CommandLineTest, TheUsageTextNamesTheReadingOptions) {
  const std::string text = UsageText();
  // The line break and two blanks before each option, and the two blanks after it, match only an
  // entry at the start of its own line; a mention inside a sentence would not pass.
  for (const std::string_view option : {"\n  --extended  ", "\n  --encoding NAME  ", "\n  --long  "}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace morsemid
