/*
 * Holds the 80 x 25 minimum and the notice for smaller terminals to fixed results: the notice is
 * wrapped to the width and cut to the height it is given.
 */
#include "console/terminal_size.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

TEST(TerminalSizeTest, ScreenNeedsEightyByTwentyFive) {
  EXPECT_TRUE((TerminalSize{80, 25}.HoldsScreen()));
  EXPECT_TRUE((TerminalSize{200, 60}.HoldsScreen()));
  // One side short by one is enough to fail, however large the other.
  EXPECT_FALSE((TerminalSize{79, 25}.HoldsScreen()));
  EXPECT_FALSE((TerminalSize{80, 24}.HoldsScreen()));
  EXPECT_FALSE((TerminalSize{0, 0}.HoldsScreen()));
}

TEST(TerminalSizeTest, NoticeOnOneLineWhereItFits) {
  // The whole notice takes 125 columns here, so 130 hold it unbroken.
  const std::vector<std::string> lines = SizeNotice({130, 20});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "morsemid needs a terminal of at least 80 x 25; this one is 130 x 20. "
            "Enlarge it to go on, or press Esc, q or Ctrl+C to leave.");
}

TEST(TerminalSizeTest, NoticeBreaksAtBlanksInANarrowTerminal) {
  // The first line takes 67 columns; "Enlarge" after a blank would make it 75.
  const std::vector<std::string> seventy = {
      "morsemid needs a terminal of at least 80 x 25; this one is 70 x 20.",
      "Enlarge it to go on, or press Esc, q or Ctrl+C to leave.",
  };
  EXPECT_EQ(SizeNotice({70, 20}), seventy);
  const std::vector<std::string> first_line_full = {
      "morsemid needs a terminal of at least 80 x 25;",  // 46 columns
      "this one is 46 x 20. Enlarge it to go on, or",
      "press Esc, q or Ctrl+C to leave.",
  };
  EXPECT_EQ(SizeNotice({46, 20}), first_line_full);
}

TEST(TerminalSizeTest, NoticeCutsLongWordsAndExtraLines) {
  const std::vector<std::string> lines = SizeNotice({4, 3});
  // "morsemid" is split at four columns; the third row takes "need", and the rest is dropped.
  const std::vector<std::string> expected = {"mors", "emid", "need"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(SizeNotice({0, 10}).empty());
  EXPECT_TRUE(SizeNotice({10, 0}).empty());
}

}  // namespace
}  // namespace morsemid
