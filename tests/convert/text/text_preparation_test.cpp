#include "convert/text/text_preparation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/error_stop.h"
#include "convert/files/file_names.h"
#include "convert/morse/morse_table.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::TempDirTest;

// Preparation keeps exactly what the Morse table keys: every byte is kept
// (upper-cased) when it has a code, turned into a blank when it ends a
// line or is one, and dropped otherwise.
TEST(PrepareTextTest, KeepsExactlyTheCharactersOfTheMorseTable) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    const std::string prepared = PrepareText(std::string("E") + c + "E");
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
      EXPECT_EQ(prepared, "E E") << byte;
    } else if (!MorseElementsFor(static_cast<unsigned char>(upper)).empty()) {
      EXPECT_EQ(prepared, std::string("E") + upper + "E") << byte;
    } else {
      EXPECT_EQ(prepared, "EE") << byte;
    }
  }
}

TEST(PrepareTextTest, Cases) {
  const std::pair<std::string, std::string> cases[] = {
      {"hello,  world!\r\n", "HELLO, WORLD "},
      {"   leading", " LEADING"},
      {"\r\nafter an empty line", " AFTER AN EMPTY LINE"},
      {"one\r\n\r\ntwo", "ONE TWO"},
      {"blank \r\nthen line end", "BLANK THEN LINE END"},
      {"abc\txyz", "ABC XYZ"},  // a tab parts words as a blank does
      {"bar\t\tbaz\t", "BAR BAZ "},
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
  const PreparedText prepared = PrepareText(raw);
  EXPECT_EQ(prepared.find("  "), std::string::npos);
  for (const char c : prepared) {
    EXPECT_TRUE(c == ' ' || !MorseElementsFor(static_cast<unsigned char>(c)).empty()) << c;
  }
}

// The text file `name` as a conversion reads it: found with the letter
// case of its name ignored, then read whole.
std::string ReadTextFile(const std::string& name) { return ReadTextFileAt(ResolveName(name), name); }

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
  EXPECT_EQ(ReadTextFile("notes.txt"), "lower");
}

TEST_F(ReadTextFileTest, MissingFileOrDirectory) {
  ExpectStop("NOTES.TXT", "File not found", "while reading NOTES.TXT");
  ExpectStop("NONE/NOTES.TXT", "Path not found", "while reading NONE/NOTES.TXT");
  WriteFile("plain", "x");
  ExpectStop("plain/NOTES.TXT", "Path not found", "while reading plain/NOTES.TXT");
}

TEST_F(ReadTextFileTest, SizeMustBeOneTo32767Bytes) {
  const std::string why = "while reading A.TXT (a text holds 1 to 32767 bytes)";
  WriteFile("A.TXT", "");
  ExpectStop("A.TXT", "Illegal function call", why);
  // A text too long is told where a longer one is read.
  WriteFile("A.TXT", std::string(32768, 'e'));
  ExpectStop("A.TXT", "Illegal function call",
             "while reading A.TXT (a text holds 1 to 32767 bytes; --long reads up to 1 GiB)");
  WriteFile("A.TXT", std::string(32767, 'e'));
  EXPECT_EQ(ReadTextFile("A.TXT").size(), 32767u);
  WriteFile("A.TXT", "e");
  EXPECT_EQ(ReadTextFile("A.TXT"), "e");
}

TEST_F(ReadTextFileTest, DirectoryAndPipeAreRefusedAtOnce) {
  std::filesystem::create_directory(dir() / "DIR.TXT");
  ExpectStop("DIR.TXT", "Path/File access error", "while reading DIR.TXT");
  ASSERT_EQ(mkfifo("PIPE.TXT", 0600), 0);
  ExpectStop("PIPE.TXT", "Path/File access error", "while reading PIPE.TXT");  // no writer: no wait
}

TEST_F(ReadTextFileTest, UnreadableFile) {
  AsOrdinaryUser([&] {
    WriteFile("SECRET.TXT", "x");
    ASSERT_EQ(chmod("SECRET.TXT", 0), 0);
    ExpectStop("SECRET.TXT", "Permission denied", "while reading SECRET.TXT");
  });
}

}  // namespace
}  // namespace morsemid
