/*
 * Tests the two steps that turn a text file into text of the Morse alphabet. ReadTextFile finds a
 * file by name and returns its bytes unaltered, or throws an ErrorStop; PrepareText makes
 * capitals, turns line ends into blanks, merges blanks and drops what is outside the alphabet. The
 * reading tests check a stop's message and place through ExpectStop.
 */
#include "convert/text_preparation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/error_stop.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::TempDirTest;

// The blank at 38 is among the 44 characters a prepared text may hold; the line ends sit at 44 and
// 45, outside that part.
TEST(MorseAlphabetTest, FortyFourCharactersThenTheLineEnds) {
  ASSERT_EQ(MorseAlphabet().size(), 46u);
  EXPECT_EQ(MorseAlphabet().find(' '), 38u);
  EXPECT_EQ(MorseAlphabet().substr(44), "\r\n");
}

TEST(PrepareTextTest, Cases) {
  // Dropped characters leave no blank, so a tab joins its neighbours, while a run of blanks and
  // line ends gives one. Blanks at either end shrink to one but are not trimmed.
  const std::pair<std::string, std::string> cases[] = {
      {"hello,  world!\r\n", "HELLO, WORLD "},
      {"   leading", " LEADING"},
      {"\r\nafter an empty line", " AFTER AN EMPTY LINE"},
      {"one\r\n\r\ntwo", "ONE TWO"},
      {"blank \r\nthen line end", "BLANK THEN LINE END"},
      {"abc\txyz", "ABCXYZ"},
      {"caff\x85 ok", "CAFF OK"},  // accented lower case (cp437) dropped
      {"\x8E\x99\x9A", ""},        // and its upper-case forms too
      {"!;:*#@\x1A", ""},          // nothing in the alphabet
      {"  \r\n \r\n\r\n  ", " "},  // only blanks and line ends
      {"", ""},
      {std::string("A\0B", 3), "AB"},  // a NUL byte vanishes
      {"mixed CaSe 73 de iw2-x/p ?='.,", "MIXED CASE 73 DE IW2-X/P ?='.,"},
      {"trailing   ", "TRAILING "},
  };
  for (const auto& [raw, prepared] : cases) {
    EXPECT_EQ(PrepareText(raw), prepared) << "raw \"" << raw << "\"";
  }
}

TEST(PrepareTextTest, LineFeedAloneEndsALine) {
  EXPECT_EQ(PrepareText("HELLO\nWORLD"), "HELLO WORLD");
  EXPECT_EQ(PrepareText("one\n\ntwo\n"), "ONE TWO ");
  EXPECT_EQ(PrepareText("cr\ralone"), "CR ALONE");
}

TEST(PrepareTextTest, CarriageReturnLineFeedGivesOneBlankAsBefore) {
  EXPECT_EQ(PrepareText("HELLO\r\nWORLD\r\n"), "HELLO WORLD ");
  EXPECT_EQ(PrepareText("HELLO\r\n\r\nWORLD"), PrepareText("HELLO\n\nWORLD"));
}

TEST(PrepareTextTest, NeverTwoBlanksInARow) {
  std::string raw;
  for (int value = 0; value < 256; ++value) {
    raw.push_back(static_cast<char>(value));
    raw += " \r\n\t";
  }
  // The 26 + 26 + 10 + 7 = 69 accepted characters other than the blank each give themselves and
  // one blank, 138 in all; the blank after byte 0, itself dropped, opens the text and makes 139.
  const PreparedText prepared = PrepareText(raw);
  EXPECT_EQ(prepared.find("  "), std::string::npos);
  for (const char c : prepared) EXPECT_NE(MorseAlphabet().substr(0, 44).find(c), std::string::npos);
  // Every accepted character survives, a to z as capitals.
  EXPECT_EQ(prepared.size(), 2u * (26 + 26 + 10 + 7) + 1);
}

class ReadTextFileTest : public TempDirTest {
 protected:
  void ExpectStop(const std::string& name, const std::string& message, const std::string& where) {
    try {
      ReadTextFile(name);
      ADD_FAILURE() << "no error stop for " << name;
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(stop.message(), message) << name;
      EXPECT_EQ(stop.where(), where) << name;
    }
  }
};

TEST_F(ReadTextFileTest, ReadsTheWholeFileExactly) {
  // The literal is split because \x1A followed by e would read as one longer hex escape. The
  // length is given since the NUL would otherwise end the string after abc.
  const std::string bytes(
      "abc\0\xFF\r\n\x1A"
      "end",
      11);
  WriteFile("notes.txt", bytes);
  EXPECT_EQ(ReadTextFile("notes.txt"), bytes);
}

TEST_F(ReadTextFileTest, NameMatchesInAnyLetterCase) {
  WriteFile("notes.txt", "lower");
  EXPECT_EQ(ReadTextFile("NOTES.TXT"), "lower");
  WriteFile("Notes.txt", "capital");
  EXPECT_EQ(ReadTextFile("NOTES.TXT"), "capital");  // first in sorted order
  WriteFile("NOTES.TXT", "exact");
  EXPECT_EQ(ReadTextFile("NOTES.TXT"), "exact");
  // This shows that an exact name goes before sorted order, in which NOTES.TXT comes first.
  EXPECT_EQ(ReadTextFile("notes.txt"), "lower");
}

TEST_F(ReadTextFileTest, MissingFileOrDirectory) {
  ExpectStop("NOTES.TXT", "File not found", "while reading NOTES.TXT");
  ExpectStop("NONE/NOTES.TXT", "Path not found", "while reading NONE/NOTES.TXT");
  // A regular file used as a directory gives the same stop as a missing directory.
  WriteFile("plain", "x");
  ExpectStop("plain/NOTES.TXT", "Path not found", "while reading plain/NOTES.TXT");
}

TEST_F(ReadTextFileTest, SizeMustBeOneTo32767Bytes) {
  const std::string why = "while reading A.TXT (a text holds 1 to 32767 bytes)";
  WriteFile("A.TXT", "");
  ExpectStop("A.TXT", "Illegal function call", why);
  WriteFile("A.TXT", std::string(32768, 'e'));
  ExpectStop("A.TXT", "Illegal function call", why);
  WriteFile("A.TXT", std::string(32767, 'e'));
  EXPECT_EQ(ReadTextFile("A.TXT").size(), 32767u);
  WriteFile("A.TXT", "e");
  EXPECT_EQ(ReadTextFile("A.TXT"), "e");
}

TEST_F(ReadTextFileTest, DirectoryAndPipeAreRefusedAtOnce) {
  std::filesystem::create_directory(dir() / "DIR.TXT");
  ExpectStop("DIR.TXT", "Path/File access error", "while reading DIR.TXT");
  // Opening a pipe for reading normally blocks until a writer comes, so a plain blocking open
  // would hang here instead of failing.
  ASSERT_EQ(mkfifo("PIPE.TXT", 0600), 0);
  ExpectStop("PIPE.TXT", "Path/File access error", "while reading PIPE.TXT");  // no writer: no wait
}

TEST_F(ReadTextFileTest, UnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  WriteFile("SECRET.TXT", "x");
  ASSERT_EQ(chmod("SECRET.TXT", 0), 0);
  ExpectStop("SECRET.TXT", "Permission denied", "while reading SECRET.TXT");
}

}  // namespace
}  // namespace morsemid
