/*
 * Runs whole batch conversions in a temporary folder and checks what a user would see: the exit
 * status, the text on the two output streams, and the files left behind. Each run goes through one
 * helper that parses the arguments as the command line would and empties the captured streams
 * first, so the checks read the latest run alone. A finished run gives 0, a refusal 2 and a
 * missing text 255; the last two must leave no new file.
 */
#include "app/batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

class BatchTest : public testing::TempDirTest {
 protected:
  // Returns the exit status of the run. Both streams are emptied before it, so a test that needs
  // the output of an earlier run must copy it first.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return RunBatch(ParseCommandLine(arguments), out_, err_);
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(BatchTest, ConvertsAndSaysWhatItWrote) {
  WriteFile("notes.txt", "E E\n");
  EXPECT_EQ(Run({"--wpm", "12", "notes"}), 0);
  EXPECT_NE(out_.str().find("NOTES.MID"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("12 WPM"), std::string::npos);
  EXPECT_NE(out_.str().find("94 bytes"), std::string::npos);
  EXPECT_EQ(err_.str(), "");
  // Read with the high byte first, the three bytes are 0x0186A0 = 100000: the microseconds in one
  // Morse unit at 12 WPM, 1200 / 12 = 100 ms.
  EXPECT_EQ(ReadFile("NOTES.MID").substr(34, 3), "\x01\x86\xA0");
}

TEST_F(BatchTest, CharactersPerMinuteAreRaisedToTheirWordsPerMinute) {
  WriteFile("A.TXT", "PARIS");
  // Five characters make a word: 56 / 5 = 11.2, raised to 12 and not cut to 11.
  ASSERT_EQ(Run({"--cpm", "56", "A"}), 0);  // 56 CPM plays at 12 WPM
  // Kept before the second run, which writes A.MID again.
  const std::string by_cpm = ReadFile("A.MID");
  ASSERT_EQ(Run({"--wpm", "12", "A"}), 0);
  EXPECT_EQ(ReadFile("A.MID"), by_cpm);
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::string says;
};

// BatchTest already derives from the gtest Test class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BatchRefusalTest : public BatchTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BatchRefusalTest, RefusesWithStatusTwoAndWritesNothing) {
  WriteFile("A.TXT", "PARIS");
  EXPECT_EQ(Run(GetParam().arguments), 2);
  EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
}

// The speeds lie just outside each end of their ranges, so a limit moved by one shows up here.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchRefusalTest,
    ::testing::Values(RefusalCase{{"--wpm", "1", "A"}, "2 to 20"},
                      RefusalCase{{"--wpm", "21", "A"}, "2 to 20"},
                      RefusalCase{{"--cpm", "9", "A"}, "10 to 100"},
                      RefusalCase{{"--cpm", "101", "A"}, "10 to 100"},
                      RefusalCase{{"--wpm", "5", "A.DOC"}, "must end in .TXT"},
                      RefusalCase{{"--wpm", "5"}, "needs the name"}));

TEST_F(BatchTest, FailingFileIsTheErrorStopWithNothingLeft) {
  EXPECT_EQ(Run({"--wpm", "5", "MISSING"}), 255);
  EXPECT_NE(err_.str().find("File not found"), std::string::npos) << err_.str();
  EXPECT_TRUE(Names().empty());
}

// The line of left-out characters follows the success line; the run still
// succeeds. The unit tests run in the "C" locale: the line is plain ASCII.
TEST_F(BatchTest, SaysWhichCharactersWereLeftOut) {
  WriteFile("A.TXT", "50% #1 <AR>\n");
  EXPECT_EQ(Run({"--wpm", "12", "A"}), 0);
  EXPECT_NE(out_.str().find("A.MID"), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str(),
            "morsemid: 4 characters have no Morse code and were left out: \"%\" x1, \"#\" x1, "
            "\"<\" x1, \">\" x1\n");
  // With --extended the brackets around AR are no longer counted, which takes the total from 4 to
  // 2.
  EXPECT_EQ(Run({"--wpm", "12", "--extended", "A"}), 0);
  EXPECT_EQ(err_.str(),
            "morsemid: 2 characters have no Morse code and were left out: \"%\" x1, \"#\" x1\n");
  WriteFile("A.TXT", "PARIS\n");
  EXPECT_EQ(Run({"--wpm", "12", "--extended", "--long", "A"}), 0);
  EXPECT_EQ(err_.str(), "");
}

// A name holding an escape sequence reaches the terminal through every
// line the run prints; each shows it escaped, never raw.
struct EscapedNameCase {
  const char* line;
  bool text_exists;
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

TEST_F(BatchTest, ControlCharactersInNamesArePrintedAsEscapes) {
  // The literal is split before B because B is a hex digit, and "\x07B" would be read as one
  // escape.
  const std::string name = "A\x1b]2;PWNED\x07" "B";
  const std::string shown = "A\\e]2;PWNED\\x07B";
  const EscapedNameCase cases[] = {
      {"success line", true, {"--wpm", "12", name}, 0,
       shown + ".TXT -> " + shown + ".MID: 12 WPM, 94 bytes\n", ""},
      {"File not found", false, {"--wpm", "12", name}, 255, "",
       "morsemid: File not found while reading " + shown + ".TXT\n"},
      {"refused name", false, {"--wpm", "12", name + ".DOC"}, 2, "",
       "morsemid: " + shown + ".DOC: not converted, the name of a text file must end in .TXT\n"},
  };
  for (const auto& c : cases) {
    if (c.text_exists) WriteFile(name + ".TXT", "E E\n");
    EXPECT_EQ(Run(c.arguments), c.status) << c.line;
    EXPECT_EQ(out_.str(), c.out) << c.line;
    EXPECT_EQ(err_.str(), c.err) << c.line;
    // The next case may need the text to be absent. Removing a file that does not exist is no
    // error, so cases that wrote nothing pass through here too.
    std::filesystem::remove(dir() / (name + ".TXT"));
    std::filesystem::remove(dir() / (name + ".MID"));
  }
}

}  // namespace
}  // namespace morsemid
