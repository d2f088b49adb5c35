/*
 * Tests that a text source and a lesson kind become full options through registration alone. The
 * fixture registers both rows, and its tests then follow them through the usage text, the check of
 * the command line, and whole runs that write files. The runs are judged by comparison: the same
 * words given with --text must yield the same bytes. The last test stands outside the fixture and
 * expects both options to be unknown, so a registration must not outlive the fixture that holds
 * it.
 */
#include "app/sources/text_sources.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/batch/batch.h"
#include "app/options/command_line.h"
#include "app/options/request_check.h"
#include "digit_lessons.h"
#include "pangram_source.h"
#include "app/batch_run.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// A source and a kind of lesson of the tests' own, each one file pair and
// one row: --help, the usage, the check and the runs find them.
class NewRowsTest : public testing::BatchRunTest {
 protected:
  // GoogleTest builds a new fixture for each test, so both rows are registered before a test's
  // body starts and the members are destroyed after it.
  const TextSourceRegistration source_{PangramSource()};
  const LessonKindRegistration kind_{DigitLessons()};
};

TEST_F(NewRowsTest, HelpListsThemWhereTheirTablesStand) {
  const std::string usage = UsageText();
  for (const std::string& line :
       {std::string("       morsemid (--wpm N | --cpm N) -o PATH [OPTION]... (--text WORDS | - | "
                    "--pangram)\n"),
        std::string("       morsemid (--koch N | --groups | --calls | --words | --qso KIND | --digits D) "
                    "[OPTION]...\n"),
        std::string("  --pangram        key a sentence of every letter\n"),
        std::string("  --digits D       key groups of the digits 0 to D\n")}) {
    EXPECT_NE(usage.find(line), std::string::npos) << line;
  }
  // Beside the other sources' options; a kind that draws signs before what
  // shapes the signs.
  EXPECT_LT(usage.find("  --text WORDS"), usage.find("  --pangram"));
  // The two leading blanks pick out an option's own help line. --pangram and --digits D also stand
  // in the usage lines above, but after a single blank there.
  EXPECT_LT(usage.find("  --pangram"), usage.find("  --copy"));
  EXPECT_LT(usage.find("  --groups"), usage.find("  --digits D"));
  EXPECT_LT(usage.find("  --digits D"), usage.find("  --chars SET"));
}

// One command line and the problem expected of it. The option is the one the problem is filed
// under, which need not be the one that looks out of place: --digits 5 with --calls is filed under
// --koch.
struct CheckCase {
  std::vector<std::string> arguments;
  std::string option;
  std::string message;  // empty: the line passes
};

TEST_F(NewRowsTest, TheOneCheckHoldsTheirRules) {
  const CheckCase cases[] = {
      {{"--pangram", "--wpm", "20", "-o", "p.mid"}, "", ""},
      {{"--pangram"}, "--pangram",
       "--pangram is for runs without a screen: give --wpm N (or --cpm N) with -o PATH or --play, "
       "or --print"},
      {{"--pangram", "--wpm", "20"}, "--pangram",
       "--pangram has no name to write to: give -o PATH (-o - for the standard output), or --play"},
      {{"--pangram", "--long", "--print"}, "--pangram", "--pangram is one line: it takes no --long"},
      // The copy check names every source it takes, the new one too.
      {{"--copy", "--wpm", "20"}, "--copy",
       "--copy with --wpm or --cpm needs a generated lesson, --text WORDS, --pangram or NAME"},
      {{"--koch", "3", "--pangram", "--print"}, "--pangram",
       "a generated lesson is keyed instead of a text: give neither --text nor - nor --pangram"},
      {{"--digits", "5", "--print"}, "", ""},
      {{"--digits", "0", "--print"}, "--digits", "--digits 0: the highest digit must be from 1 to 9"},
      {{"--digits", "5", "--calls", "--print"}, "--koch",
       "give one kind of lesson: --koch, --groups, --calls, --words, --qso, --drill or --digits"},
      {{"--seed", "1", "--print", "A"}, "--seed",
       "--seed shapes a generated lesson: give --koch, --groups, --calls, --words, --qso, --drill or --digits"},
      {{"--calls", "--group-size", "2", "--print"}, "--group-size",
       "--group-size goes with --koch, --groups or --digits"},
      {{"--digits", "4", "--group-size", "2", "--weight", "3", "--print"}, "", ""},
      {{"--digits", "4", "--weight", "7", "--print"}, "--weight",
       "--weight 7: 7 is not among the lesson's characters"},
      {{"--digits", "4", "--chars", "12", "--print"}, "--chars", "--chars goes with --groups or --drill"},
      {{"--words", "--weak", "--print"}, "--weak",
       "--weak weights generated groups to the signs last missed: give --koch N, --groups, --drill or "
       "--digits D"},
  };
  for (const CheckCase& c : cases) {
    // Names the arguments in any failure below, since all cases share the same expectations.
    SCOPED_TRACE(TypedName(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    if (c.message.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
      continue;
    }
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_EQ(line.error, c.message);
    // The check is run again on the parsed line, because the parse result is compared by its text
    // alone. If the check finds no problem, a default OptionProblem is compared, so an empty
    // optional is not dereferenced.
    EXPECT_EQ(CheckCommandLine(line).value_or(OptionProblem{}).option, c.option);
  }
}

// --pangram keys the same MIDI file as its words given with --text.
TEST_F(NewRowsTest, ASourceIsConvertedAsItsTextIs) {
  ASSERT_EQ(Run({"--pangram", "--wpm", "20", "-o", "p.mid"}), 0) << err_.str();
  // The first 18 characters are the name, the arrow, the file and ": "; what follows them is left
  // open.
  EXPECT_EQ(out_.str().substr(0, 18), "PANGRAM -> p.mid: ");
  ASSERT_EQ(Run({"--text", kPangram, "--wpm", "20", "-o", "t.mid"}), 0) << err_.str();
  // Two empty results would also be equal, so this is ruled out before the comparison.
  EXPECT_FALSE(ReadFile("p.mid").empty());
  // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of two MIDI files.
  EXPECT_TRUE(ReadFile("p.mid") == ReadFile("t.mid"));
}

// --digits 3 draws groups of 0 to 3 only, named so, and keys what its key
// says, as the same groups given with --text would be keyed.
TEST_F(NewRowsTest, AKindOfLessonIsMadeAndKeyed) {
  ASSERT_EQ(Run({"--digits", "3", "--count", "30", "--group-size", "3", "--wpm", "20", "-o",
                 "d.mid"}),
            0)
      << err_.str();
  // No --seed is given, so the pattern takes any number, and nothing below may count on particular
  // groups.
  EXPECT_TRUE(std::regex_match(out_.str(), std::regex("DIGITS 0-3 -> d\\.mid: .*, key d\\.key\\.txt, "
                                                      "seed [0-9]+\n")))
      << out_.str();
  const std::string key = ReadFile("d.key.txt");
  // Thirty lines of three digits and a line end make 120 characters. The whole key must match, so
  // a digit above 3 or a missing group fails.
  ASSERT_TRUE(std::regex_match(key, std::regex("([0-3]{3}\n){30}"))) << key;
  // The last line end is dropped first, so the 29 that remain become the blanks between 30 words
  // and none trails.
  std::string words = key.substr(0, key.size() - 1);
  std::replace(words.begin(), words.end(), '\n', ' ');
  ASSERT_EQ(Run({"--text", words, "--wpm", "20", "-o", "t.mid"}), 0) << err_.str();
  EXPECT_FALSE(ReadFile("d.mid").empty());
  EXPECT_TRUE(ReadFile("d.mid") == ReadFile("t.mid"));
}

// Without its row, neither is an option.
TEST(TextSourcesTest, AnUnregisteredRowIsNoOption) {
  // A plain TEST has no fixture, so no row is registered while these lines are parsed.
  EXPECT_EQ(ParseCommandLine({"--pangram", "--print"}).error, "unknown option '--pangram'");
  EXPECT_EQ(ParseCommandLine({"--digits", "3", "--print"}).error, "unknown option '--digits'");
  EXPECT_EQ(UsageText().find("--pangram"), std::string::npos);
}

}  // namespace
}  // namespace morsemid
