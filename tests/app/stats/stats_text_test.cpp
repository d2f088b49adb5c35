/*
 * Tests the plain text report of the history and the bars drawn in it. Bar is checked alone first,
 * then whole reports are compared in ASCII and searched in UTF-8. The remaining tests change the
 * statistics to show which columns and parts disappear, and that control bytes from the history
 * are not printed raw.
 */
#include "app/stats/stats_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace morsemid {
namespace {

// With UTF-8 a cell divides into eighths, in ASCII it is whole or absent: 0.99 of 4 cells is 31
// eighths, so three full cells and seven eighths, but just three marks. The case of 0.95 must
// reach 19 cells although 0.95 has no exact binary form.
TEST(StatsTextTest, BarsAreRoundedDown) {
  const struct {
    double fraction;
    int width;
    std::string utf8;
    std::string ascii;
  } cases[] = {
      {0.0, 20, "", ""},
      {1.0, 4, "████", "####"},
      {0.5, 4, "██", "##"},
      {0.99, 4, "███▉", "###"},     // 31.68 eighths
      {0.3, 4, "█▏", "#"},          // 9.6 eighths
      {1.0 / 32, 4, "▏", ""},       // one eighth
      {0.95, 20, "███████████████████", "###################"},
      {1.7, 2, "██", "##"},         // kept to the bar
      {-0.5, 2, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bar(c.fraction, c.width, true), c.utf8) << c.fraction;
    EXPECT_EQ(Bar(c.fraction, c.width, false), c.ascii) << c.fraction;
  }
}

// Two sessions are listed and four came earlier, which gives "the last 2 of 6". The drill has
// lesson 0, printed as a blank, and K has no answer time.
HistoryStats Fixture() {
  HistoryStats stats;
  stats.sessions = {{"2026-12-21T10:00:00Z", "copy", 3, "20 WPM, Farnsworth 15", 92},
                    {"2026-12-23T10:00:00Z", "drill", 0, "20 WPM to 22 WPM", 50}};
  stats.earlier_sessions = 4;
  stats.sessions_counted = 2;
  stats.signs = {{"R", 4, 2, 50, 650}, {"K", 10, 10, 100, std::nullopt}};
  stats.lessons = {{"2026-12-20T09:00:00Z", 2}, {"2026-12-21T10:00:00Z", 3}};
  return stats;
}

TEST(StatsTextTest, TheSessionsTheSignsAndTheLessonsWithTheirCharts) {
  // The full text is compared, so widths and blanks count as well. 92 percent of 20 cells is 18.4,
  // drawn as 18 marks, and 650 ms reads 0.65 s.
  EXPECT_EQ(StatsText(Fixture(), false),
            "Sessions (the last 2 of 6)\n"
            "  Date              Kind   Lesson  Speed                  Accuracy\n"
            "  2026-12-21 10:00  copy        3  20 WPM, Farnsworth 15      92 %  ##################\n"
            "  2026-12-23 10:00  drill          20 WPM to 22 WPM           50 %  ##########\n"
            "\n"
            "Signs over the last 2 sessions, the least accurate first\n"
            "  Sign  Right/sent  Accuracy                        Answer (median)\n"
            "  R            2/4      50 %  ##########              0.65 s\n"
            "  K          10/10     100 %  ####################\n"
            "\n"
            "Koch lesson\n"
            "  2026-12-20 09:00  lesson  2  ##\n"
            "  2026-12-21 10:00  lesson  3  ###\n");
}

TEST(StatsTextTest, BlockCharactersOnlyWhereTheLocaleTakesUtf8) {
  const std::string utf8 = StatsText(Fixture(), true);
  // 18.4 cells are 147 whole eighths: 18 full blocks and one of three eighths.
  EXPECT_NE(utf8.find("██████████████████▍"), std::string::npos) << utf8;  // 92 % of 20 cells
  EXPECT_EQ(utf8.find('#'), std::string::npos);
  const std::string plain = StatsText(Fixture(), false);
  // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
  // the cast.
  EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(StatsTextTest, TheHistorysFieldsCannotActOnTheTerminal) {
  HistoryStats stats;
  // Holds a title sequence, a clear screen sequence and the single byte 0x9b, which some terminals
  // take as the start of a sequence.
  stats.sessions = {{"\x1b]0;title\a", "copy\x1b[2J", 0, "20 WPM\x9b", 80}};
  stats.sessions_counted = 1;
  stats.signs = {{"\xc3\xa9", 1, 1, 100, std::nullopt}, {"\xff", 1, 1, 100, std::nullopt}};
  for (const bool utf8 : {true, false}) {
    const std::string text = StatsText(stats, utf8);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos) << text;
    EXPECT_NE(text.find("copy\\e[2J"), std::string::npos) << text;
    EXPECT_NE(text.find("\\xff"), std::string::npos) << text;
    // An accented sign stays itself where the terminal takes UTF-8.
    EXPECT_EQ(text.find("\xc3\xa9") != std::string::npos, utf8) << text;
  }
}

TEST(StatsTextTest, NoAnswerColumnWithoutDrills) {
  HistoryStats stats = Fixture();
  // One median is enough to bring up the answer column, so every sign loses its own.
  for (HistoryStats::Sign& sign : stats.signs) sign.median_ms.reset();
  stats.lessons.clear();
  stats.earlier_sessions = 0;
  stats.sessions[1].percent = 0;  // an empty bar
  const std::string text = StatsText(stats, false);
  EXPECT_EQ(text.find("Answer"), std::string::npos) << text;
  EXPECT_EQ(text.find("Koch lesson"), std::string::npos) << text;
  EXPECT_TRUE(text.starts_with("Sessions\n")) << text;
  // The session at 0 percent has an empty bar, so its line must end right after the accuracy,
  // without the padding that would lead up to a bar.
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "a line ends in a blank: " << text;
}

}  // namespace
}  // namespace morsemid
