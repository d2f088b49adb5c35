#include "app/batch/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morsemid {
namespace {

// A clock the test moves by hand.
struct FakeClock {
  double now = 0;  // steps of binary fractions keep the sums exact
  ProgressLine::Clock AsClock() {
    return [this] { return now; };
  }
};

constexpr const char* kErase = "\r\x1b[K";

// A terminal of 80 columns, whatever the one the tests run in.
int Wide() { return 80; }

TEST(ProgressLineTest, ShownAfterHalfASecondAtMostTenTimesASecondAndErasedAtTheEnd) {
  FakeClock clock;
  std::ostringstream out;
  {
    ProgressLine line(out, true, clock.AsClock(), Wide);
    line.LaidDown(12.0);
    line.Progress(10, 100);
    clock.now += 0.25;
    line.Progress(20, 100);
    EXPECT_EQ(out.str(), "");  // a quick conversion shows nothing
    clock.now += 0.375;
    line.LaidDown(754.4);
    line.Progress(42, 100);
    EXPECT_EQ(out.str(), "\r  42%   12:34 of audio   0.6 s\x1b[K");
    out.str("");
    clock.now += 0.0625;
    line.Progress(43, 100);
    EXPECT_EQ(out.str(), "");  // within a tenth of a second of the last
    clock.now += 0.1875;
    line.LaidDown(3725);
    line.Progress(99, 100);
    EXPECT_EQ(out.str(), "\r  99%   1:02:05 of audio   0.9 s\x1b[K");
    out.str("");
    line.TextKeyed();
    EXPECT_EQ(out.str(), kErase);
    out.str("");
  }
  EXPECT_EQ(out.str(), "");  // erased once, not again
}

// A book counts its chapters in front; each chapter's percent and audio
// are its own, the time taken the whole book's.
TEST(ProgressLineTest, ABookCountsItsChapters) {
  FakeClock clock;
  std::ostringstream out;
  ProgressLine line(out, true, clock.AsClock(), Wide);
  line.Chapter(1, 3);
  line.LaidDown(60.0);
  line.Progress(100, 100);
  line.TextKeyed();
  clock.now += 1;
  line.Chapter(2, 3);
  line.Progress(25, 100);
  EXPECT_EQ(out.str(), "\rchapter 2 of 3   25%   1.0 s\x1b[K");
  out.str("");
  clock.now += 0.5;
  line.LaidDown(30.0);
  line.Progress(50, 100);
  EXPECT_EQ(out.str(), "\rchapter 2 of 3   50%   0:30 of audio   1.5 s\x1b[K");
}

TEST(ProgressLineTest, WithoutAudioOnlyThePercentAndTheTime) {
  FakeClock clock;
  std::ostringstream out;
  ProgressLine line(out, true, clock.AsClock(), Wide);
  clock.now += 2;
  line.Progress(1, 3);
  EXPECT_EQ(out.str(), "\r  33%   2.0 s\x1b[K");
}

// A conversion that ends early (an error stop unwinds) takes its line
// away before the message is written.
TEST(ProgressLineTest, ErasedWhenTheConversionEndsEarly) {
  FakeClock clock;
  std::ostringstream out;
  {
    ProgressLine line(out, true, clock.AsClock(), Wide);
    clock.now += 1;
    line.Progress(5, 10);
    out.str("");
  }
  EXPECT_EQ(out.str(), kErase);
}

TEST(ProgressLineTest, NothingWhenStandardErrorIsNoTerminal) {
  FakeClock clock;
  std::ostringstream out;
  {
    ProgressLine line(out, false, clock.AsClock(), Wide);
    for (int i = 0; i < 50; ++i) {
      clock.now += 0.5;
      line.Progress(static_cast<std::uint64_t>(i), 50);
    }
    line.TextKeyed();
  }
  EXPECT_EQ(out.str(), "");
}

// The line never wraps: each update is cut short of the terminal's last
// column, at the width the terminal has at that moment.
TEST(ProgressLineTest, CutToTheWidthReadAtEachUpdate) {
  FakeClock clock;
  std::ostringstream out;
  int columns = 80;
  ProgressLine line(out, true, clock.AsClock(), [&columns] { return columns; });
  line.LaidDown(754.4);
  const struct {
    int columns;
    const char* shown;
  } widths[] = {
      {80, "  42%   12:34 of audio   1.0 s"},
      {20, "  42%   12:34 of au"},
      {31, "  42%   12:34 of audio   3.0 s"},
      {30, "  42%   12:34 of audio   4.0 "},
      {1, ""},
      {0, "  42%   12:34 of audio   6.0 s"},  // width unknown: not cut
  };
  for (const auto& width : widths) {
    columns = width.columns;
    clock.now += 1;
    out.str("");
    line.Progress(42, 100);
    EXPECT_EQ(out.str(), std::string("\r") + width.shown + "\x1b[K") << width.columns;
  }
}

TEST(PlayingTimeTest, MinutesSecondsAndHours) {
  EXPECT_EQ(PlayingTime(7.25, true), "0:07.250");
  EXPECT_EQ(PlayingTime(754, true), "12:34.000");
  EXPECT_EQ(PlayingTime(3723.5, true), "1:02:03.500");
  EXPECT_EQ(PlayingTime(59.9996, true), "1:00.000");
  EXPECT_EQ(PlayingTime(59.6, false), "1:00");
  EXPECT_EQ(PlayingTime(32400, false), "9:00:00");
}

}  // namespace
}  // namespace morsemid
