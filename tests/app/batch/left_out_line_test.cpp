/*
 * Checks how LeftOutLine words and wraps the report of characters without Morse code, with UTF-8
 * output and with plain escapes. Reports are built by hand, and the long one is split into lines,
 * measured in terminal columns and joined again to compare with the report's own Message. The
 * measuring needs the UTF-8 locale that the fixture sets.
 */
#include "app/batch/left_out_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace morsemid {
namespace {

// The second count is independent of the characters: nothing here works out which of them
// --extended would key, so the caller states the number.
LeftOutReport ReportOf(std::u32string_view characters, int keyed_when_extended = 0) {
  LeftOutReport report;
  for (const char32_t c : characters) report.Count(c);
  for (int i = 0; i < keyed_when_extended; ++i) report.CountKeyedWhenExtended();
  return report;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The columns a line takes in a UTF-8 terminal, a wide character two.
std::size_t ColumnsOf(const std::string& line) {
  std::size_t columns = 0;
  std::mbstate_t state{};
  for (std::size_t at = 0; at < line.size();) {
    wchar_t c = 0;
    const std::size_t length = std::mbrtowc(&c, line.data() + at, line.size() - at, &state);
    EXPECT_GT(length, 0u);
    EXPECT_LE(length, 4u);
    // mbrtowc returns 0 for a null character and huge values for broken or incomplete sequences.
    // The EXPECTs above do not stop the function, and going on would loop forever or step past the
    // end.
    if (length == 0 || length > 4) return 0;
    // wcwidth gives 2 for a wide character, but 0 or -1 for combining and control characters,
    // which are counted here as one column.
    columns += static_cast<std::size_t>(std::max(1, wcwidth(c)));
    at += length;
  }
  return columns;
}

class LeftOutLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because the next setlocale call may overwrite the text this pointer
    // leads to.
    before_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, before_.c_str()); }

 private:
  std::string before_;
};

TEST_F(LeftOutLineTest, NothingLeftOutSaysNothing) { EXPECT_EQ(LeftOutLine(LeftOutReport{}, true), ""); }

// A short report is one line; what --extended would key follows on one of
// its own.
TEST_F(LeftOutLineTest, TheHintStandsOnALineOfItsOwn) {
  EXPECT_EQ(LeftOutLine(ReportOf(U"%##"), true),
            "morsemid: 3 characters have no Morse code and were left out: \"%\" ×1, \"#\" ×2\n");
  // The first line takes 76 columns; the next entry, with its blank and comma, would make it 84,
  // so it moves down.
  EXPECT_EQ(LeftOutLine(ReportOf(U"Ç<>%##", 1), true),
            "morsemid: 6 characters have no Morse code and were left out: \"Ç\" ×1, \"<\" ×1,\n"
            "  \">\" ×1, \"%\" ×1, \"#\" ×2\n"
            "morsemid: --extended would key 1 of them\n");
  EXPECT_EQ(LeftOutLine(ReportOf(U"é", 1), false),
            "morsemid: 1 character has no Morse code and was left out: \"\\u00e9\" x1\n"
            "morsemid: --extended would key it\n");
}

// However many characters, wide ones and escapes among them, no line passes
// 80 columns; the lines are broken between characters only, and read
// together they are the whole report.
TEST_F(LeftOutLineTest, NoLinePassesEightyColumns) {
  std::u32string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 30; ++c) many += c;  // wide
  many += U"\u00a4\u00a5\u200b\x07:%#";
  for (char32_t c = 0x3040; c < 0x3050; ++c) many += c;  // past the shown ones
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    const LeftOutReport report = ReportOf(many, 12);
    const std::vector<std::string> lines = LinesOf(LeftOutLine(report, utf8));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "morsemid: --extended would key 12 of them");
    std::string joined = lines[0];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(ColumnsOf(lines[i]), kLeftOutColumns) << lines[i];
      // The first line is already in joined, and the last is the hint, which is no part of
      // Message.
      if (i == 0 || i + 1 == lines.size()) continue;
      ASSERT_EQ(lines[i].substr(0, 3).find_first_not_of(' '), 2u) << lines[i];
      EXPECT_TRUE(lines[i][2] == '"' || lines[i].substr(2, 4) == "and ") << lines[i];
      // A break stands for one blank, so one is put back and the indent of two is dropped.
      joined += ' ';
      joined += lines[i].substr(2);
    }
    std::string whole = "morsemid: ";
    whole += report.Message(utf8);
    EXPECT_EQ(joined, whole);
  }
}

}  // namespace
}  // namespace morsemid
