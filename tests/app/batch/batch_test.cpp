#include "app/batch/batch.h"

#include <gtest/gtest.h>

#include <clocale>

#include <filesystem>
#include <cerrno>
#include <sstream>

#include "support/cannot_run.h"
#include "app/batch_run.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class BatchTest : public testing::BatchRunTest {};

TEST_F(BatchTest, ConvertsAndSaysWhatItWrote) {
  WriteFile("notes.txt", "E E\n");
  EXPECT_EQ(Run({"--wpm", "12", "notes"}), 0);
  EXPECT_NE(out_.str().find("NOTES.MID"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("12 WPM"), std::string::npos);
  EXPECT_NE(out_.str().find("94 bytes"), std::string::npos);
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(ReadFile("NOTES.MID").substr(34, 3), "\x01\x86\xA0");
}

TEST_F(BatchTest, CharactersPerMinuteAreRaisedToTheirWordsPerMinute) {
  WriteFile("A.TXT", "PARIS");
  ASSERT_EQ(Run({"--cpm", "56", "A"}), 0);  // 56 CPM plays at 12 WPM
  const std::string by_cpm = ReadFile("A.MID");
  ASSERT_EQ(Run({"--wpm", "12", "A"}), 0);
  EXPECT_EQ(ReadFile("A.MID"), by_cpm);
}

TEST_F(BatchTest, SpacingOptionsReachTheFileAndTheSuccessLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
    std::string label;
  };
  const Case cases[] = {
      {{"--wpm", "40", "A"}, ": 40 WPM, ", " [40 WPM] "},
      {{"--wpm", "25", "--farnsworth", "15", "A"},
       ": 25 WPM, Farnsworth 15, ",
       " [25 WPM, Farnsworth 15] "},
      {{"--cpm", "125", "--word-space", "4", "A"},
       ": 25 WPM, word space +4, ",
       " [25 WPM, word space +4] "},
      {{"--farnsworth", "25", "--wpm", "25", "A"}, ": 25 WPM, ", " [25 WPM] "},
  };
  WriteFile("A.TXT", "PARIS PARIS");
  for (const auto& [arguments, says, label] : cases) {
    SCOPED_TRACE(says);
    ASSERT_EQ(Run(arguments), 0) << err_.str();
    EXPECT_NE(out_.str().find(says), std::string::npos) << out_.str();
    EXPECT_EQ(ReadFile("A.MID").substr(55, label.size()), label);
  }
}

TEST_F(BatchTest, PrintShowsTheCodeAndWritesNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
    std::string printed;
    std::string left_out;  // what standard error says, in part; empty: nothing
  };
  const Case cases[] = {
      {{"--print", "a"}, "paris paris", ".--. .- .-. .. ... / .--. .- .-. .. ...\n", ""},
      {{"a", "--print"}, "  SOS  \r\n\r\n73\n", "... --- ... / --... ...--\n", ""},
      // The speed and the spacing change the sound, not the code.
      {{"--print", "--wpm", "60", "--farnsworth", "5", "--word-space", "40", "A"}, "E T",
       ". / -\n", ""},
      // Control characters are left out with everything else not keyed,
      // and told on standard error as in a conversion.
      {{"--print", "A"}, "E\x1B[2JT\x07", ". ..--- .--- -\n", "3 characters have no Morse code"},
      {{"--print", "A"}, "#", "\n", "1 character has no Morse code"},
      // The text is read as the options say: a prosign is one sign.
      {{"--print", "--extended", "A"}, "QRV? <AR>", "--.- .-. ...- ..--.. / .-.-.\n", ""},
      {{"--print", "A"}, "<AR>", ".- .-.\n", "2 characters have no Morse code"},
  };
  for (const auto& [arguments, text, printed, left_out] : cases) {
    SCOPED_TRACE(printed);
    WriteFile("A.TXT", text);
    EXPECT_EQ(Run(arguments), 0) << err_.str();
    EXPECT_EQ(out_.str(), printed);
    if (left_out.empty()) {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_NE(err_.str().find(left_out), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
  }
}

// Standard output that refuses every byte, as a full disk does.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST_F(BatchTest, PrintingOntoAFailedOutputEndsWithOneAndLeavesTheReportToTheEnd) {
  WriteFile("A.TXT", std::string(30000, 'E'));
  RefusingBuffer buffer;
  std::ostream refusing(&buffer);
  EXPECT_EQ(RunBatch(ParseCommandLine({"--print", "A"}), refusing, err_), 1);
  EXPECT_EQ(err_.str(), "");  // said once, by the end of the run
  EXPECT_FALSE(refusing.good());
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
}

TEST_F(BatchTest, PrintingAMissingFileIsTheErrorStop) {
  EXPECT_EQ(Run({"--print", "MISSING"}), 255);
  EXPECT_NE(err_.str().find("File not found"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_TRUE(Names().empty());
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::string says;
};

class BatchRefusalTest : public BatchTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BatchRefusalTest, RefusesWithStatusTwoAndWritesNothing) {
  WriteFile("A.TXT", "PARIS");
  EXPECT_EQ(Run(GetParam().arguments), 2);
  EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchRefusalTest,
    ::testing::Values(RefusalCase{{"--wpm", "1", "A"}, "2 to 60"},
                      RefusalCase{{"--wpm", "61", "A"}, "2 to 60"},
                      RefusalCase{{"--cpm", "9", "A"}, "10 to 300"},
                      RefusalCase{{"--cpm", "301", "A"}, "10 to 300"},
                      RefusalCase{{"--print", "--wpm", "61", "A"}, "2 to 60"},
                      RefusalCase{{"--print"}, "--print needs the name"},
                      RefusalCase{{"--print", "A.DOC"}, "must end in .TXT"},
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
            "morsemid: 4 characters have no Morse code and were left out: \"%\" x1, \"#\" x1,\n"
            "  \"<\" x1, \">\" x1\n");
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
    std::filesystem::remove(dir() / (name + ".TXT"));
    std::filesystem::remove(dir() / (name + ".MID"));
  }
}

// In a UTF-8 locale the same lines keep the name's letters but show by
// their numbers the characters that would change how the line reads: the
// right-to-left override, a tag character, a combining mark at the start.
TEST_F(BatchTest, CharactersThatSpoofTheLineArePrintedAsEscapes) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) MORSEMID_CANNOT_RUN_HERE("no C.UTF-8 locale");
  const std::string name = "\xcc\x81\xc3\xa0\xe2\x80\xaeTXT\xf3\xa0\x81\x81";
  const std::string shown = "\\u0301\xc3\xa0\\u202eTXT\\U000e0041";
  WriteFile(name + ".TXT", "E E\n");
  EXPECT_EQ(Run({"--wpm", "12", name}), 0);
  EXPECT_EQ(out_.str(), shown + ".TXT -> " + shown + ".MID: 12 WPM, 94 bytes\n");
  std::filesystem::remove(dir() / (name + ".TXT"));
  out_.str("");
  EXPECT_EQ(Run({"--wpm", "12", name}), 255);
  EXPECT_EQ(err_.str(), "morsemid: File not found while reading " + shown + ".TXT\n");
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

class BatchStreamTest : public testing::BatchRunTest {};

// --text writes the file of the same text, and says it read "--text".
TEST_F(BatchStreamTest, WordsConvertAsTheirFileDoes) {
  WriteFile("P.TXT", "PARIS");
  ASSERT_EQ(Run({"--wpm", "20", "P"}), 0);
  ASSERT_EQ(Run({"--wpm", "20", "--text", "PARIS", "-o", "words.mid"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "--text -> words.mid: 20 WPM, 214 bytes\n");
  EXPECT_EQ(ReadFile("words.mid"), ReadFile("P.MID"));
  ASSERT_EQ(Run({"--print", "--text", "SOS"}), 0);
  EXPECT_EQ(out_.str(), "... --- ...\n");
}

// A format that cannot stream: a usage error naming those that can, and
// nothing written anywhere.
TEST_F(BatchStreamTest, AFormatThatCannotStreamIsAUsageError) {
  for (const char* format : {"flac", "mp3"}) {
    EXPECT_EQ(Run({"--wpm", "20", "--text", "PARIS", "--format", format, "-o", "-"}), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("cannot be written to a pipe; the formats that can are mid, wav, "
                              "ogg or opus"),
              std::string::npos)
        << err_.str();
  }
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace morsemid
