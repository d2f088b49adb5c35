#include "app/screens/screen_echo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "convert/morse/morse_keying.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

// Keys `text` with its echo on `screen`, from the cursor on.
void KeyOnScreen(std::string_view text, Screen& screen) {
  testing::RecordingWriter writer;
  ScreenEcho echo(screen);
  KeyText(text, writer, echo);
  echo.TextKeyed();
}

TEST(ScreenEchoTest, EchoesFromTheCursorAndEndsWithTwoLineEnds) {
  Screen screen;
  screen.MoveCursor(8, 1);
  KeyOnScreen(" CQ DE", screen);
  EXPECT_EQ(screen.RowText(8).substr(0, 8), " CQ DE  ");
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowText(9), std::string(80, ' '));
}

TEST(ScreenEchoTest, EchoWrapsAtTheEndOfTheRow) {
  Screen screen;
  screen.MoveCursor(8, 1);
  KeyOnScreen(std::string(79, 'E') + " TT", screen);
  EXPECT_EQ(screen.RowText(8), std::string(79, 'E') + " ");
  EXPECT_EQ(screen.RowText(9).substr(0, 3), "TT ");
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenEchoTest, EchoScrollsAtTheBottom) {
  Screen screen;
  screen.MoveCursor(23, 1);
  KeyOnScreen(std::string(160, 'T'), screen);
  EXPECT_EQ(screen.RowText(22), std::string(80, 'T'));
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.ScrollCount(), 2);
}

TEST(ScreenEchoTest, ReadingEndsALineAndTheLengthStandsOnItsOwn) {
  Screen screen;
  screen.MoveCursor(7, 1);  // where the speed dialog leaves it
  ScreenEcho echo(screen);
  echo.TextRead();
  echo.Keyed("E");
  echo.TextKeyed();
  echo.ShowLastStatusPosition(188);
  EXPECT_EQ(screen.RowText(7), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(8).substr(0, 2), "E ");
  EXPECT_EQ(screen.RowText(10).substr(0, 6), " 188  ");
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenEchoTest, SignsBeyondAsciiAreShownInTheCodePage) {
  Screen screen;
  ScreenEcho echo(screen);
  echo.Keyed("\xC3\x89");  // É
  echo.Keyed("<AR>");
  EXPECT_EQ(screen.RowText(1).substr(0, 5), "\x90<AR>");
}

// A conversion that takes a while shows its echo as it goes, but never
// more than ten times a second.
TEST(ScreenEchoTest, ShowsTheScreenAsTheEchoAdvancesAtMostTenTimesASecond) {
  Screen screen;
  std::chrono::steady_clock::time_point now{};
  std::vector<std::chrono::steady_clock::time_point> shown;
  std::vector<std::string> rows;
  ScreenEcho echo(
      screen,
      [&] {
        shown.push_back(now);
        rows.push_back(screen.RowText(1));
      },
      [&] { return now; });
  for (int i = 0; i < 1000; ++i) {
    now += std::chrono::milliseconds(3);  // 3 ms a sign: 3 s in all
    echo.Keyed("E");
  }
  // The clock is read every 16 signs (48 ms here): a show comes within
  // 150 ms of the one before.
  ASSERT_GE(shown.size(), 3000u / 150);
  EXPECT_LE(shown.size(), 30u);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i] - shown[i - 1], std::chrono::milliseconds(100)) << i;
  }
  EXPECT_NE(rows.front(), rows.back());  // the echo moved on between shows
}

// The keyboard is looked at once at the first sign (a short text must not
// be committed past a key that stops it), then every 20 ms or so, never
// more often, and on every report of progress that finds 20 ms gone.
TEST(ScreenEchoTest, LooksAtTheKeysAtOnceThenEveryTwentyMilliseconds) {
  Screen screen;
  std::chrono::steady_clock::time_point now{};
  std::vector<std::chrono::steady_clock::time_point> looked;
  ScreenEcho echo(screen, {}, [&] { return now; });
  echo.LookAtKeysWith([&] { looked.push_back(now); });
  echo.Progress(0, 100);
  ASSERT_EQ(looked.size(), 1u);
  for (int i = 0; i < 1000; ++i) {
    now += std::chrono::milliseconds(1);
    echo.Keyed("E");
  }
  ASSERT_GE(looked.size(), 1000u / 25);
  EXPECT_LE(looked.size(), 1000u / 20 + 1);
  for (std::size_t i = 1; i < looked.size(); ++i) {
    EXPECT_GE(looked[i] - looked[i - 1], std::chrono::milliseconds(20)) << i;
    EXPECT_LE(looked[i] - looked[i - 1], std::chrono::milliseconds(24)) << i;
  }
  now += std::chrono::milliseconds(20);
  echo.Progress(50, 100);
  EXPECT_EQ(looked.back(), now);
  // Once more at the end, however soon after the last.
  const std::size_t before_the_end = looked.size();
  echo.TextKeyed();
  EXPECT_EQ(looked.size(), before_the_end + 1);
}

// A key that stops the conversion ends it from within the echo.
TEST(ScreenEchoTest, AStopFromTheKeysEndsTheKeying) {
  Screen screen;
  testing::RecordingWriter writer;
  ScreenEcho echo(screen);
  echo.LookAtKeysWith([] { throw 7; });
  EXPECT_THROW(KeyText("CQ CQ CQ", writer, echo), int);
}

}  // namespace
}  // namespace morsemid
