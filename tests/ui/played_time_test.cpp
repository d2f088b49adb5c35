/*
 * Checks the played time as text and as a bar beside it: the part heard is rounded down and the
 * whole up, and a whole of 0 means it is not known, which leaves out both the total and the bar.
 */
#include "ui/copy/played_time.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace morsemid {
namespace {

using testing::Trimmed;

TEST(PlayedTimeTest, HeardRoundedDownAndTheWholeUp) {
  // Minutes run past 60 without turning into hours: 3725 s is 62 * 60 + 5.
  const struct {
    PlayedTime time;
    const char* text;
  } cases[] = {
      {{0, 120}, "0:00 / 2:00"},
      {{12.9, 120}, "0:12 / 2:00"},
      {{59.99, 61}, "0:59 / 1:01"},
      {{4.2, 4.26}, "0:04 / 0:05"},
      {{5.3, 4.26}, "0:05 / 0:05"},  // the last samples heard after the reckoned end
      {{3725, 3726}, "62:05 / 62:06"},
      {{7.5, 0}, "0:07"},            // the whole not known
      {{-0.02, 10}, "0:00 / 0:10"},  // a latency larger than what was written
  };
  for (const auto& with : cases) {
    EXPECT_EQ(PlayedTimeText(with.time), with.text) << with.time.heard << " of " << with.time.total;
  }
}

TEST(PlayedTimeTest, TheBarFillsWithTheShareHeard) {
  const struct {
    PlayedTime time;
    int heard_cells;
  } cases[] = {{{0, 10}, 0}, {{5, 10}, 32}, {{9.99, 10}, 64}, {{10, 10}, 65}, {{11, 10}, 65}};
  // The share of the 65 cells is rounded down: 5 of 10 gives 32, and 9.99 of 10 gives 64, so the
  // bar is not full before the end. More than the whole stays at 65.
  for (const auto& with : cases) {
    Screen screen;
    DrawPlayedTime(screen, 22, 2, with.time);
    // The bar from column 15 ("0:05 / 0:10" and two blanks before it) to 79.
    int heard = 0;
    int unheard = 0;
    for (int column = 15; column <= 79; ++column) {
      const std::string shown = testing::Columns(screen, 22, column, column);
      if (shown == "\u2588") ++heard;
      if (shown == "\u2591") ++unheard;
    }
    EXPECT_EQ(heard, with.heard_cells) << with.time.heard;
    EXPECT_EQ(heard + unheard, 65) << with.time.heard;
    EXPECT_EQ(testing::Columns(screen, 22, 80, 80), " ");
  }
}

TEST(PlayedTimeTest, NoBarWithoutTheWhole) {
  Screen screen;
  DrawPlayedTime(screen, 22, 2, {3, 0});
  EXPECT_EQ(Trimmed(screen.RowUtf8(22)), " 0:03");
}

}  // namespace
}  // namespace morsemid
