#include "convert/timing/farnsworth_timing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/error_stop.h"
#include "support/timeline_notation.h"

namespace morsemid {
namespace {

using testing::Timeline;

// PARIS and the gap after it, as keyed after the opening gap.
constexpr std::string_view kParis = ".e-e-e.l.e-l.e-e.l.e.l.e.e.w";

// The published rule in its own terms: ta = (60 C - 37.2 S) / (S C)
// seconds of spacing in each PARIS, 3/19 of it for a gap between signs and
// 7/19 for a gap between words.
double ArrlSpacingSeconds(int c, int s) { return (60.0 * c - 37.2 * s) / (s * c); }

double Seconds(const Timing& timing, std::string_view notation) {
  double seconds = 0;
  for (const Stretch stretch : Timeline(notation)) seconds += timing.SecondsOf(stretch);
  return seconds;
}

struct Pair {
  int character_wpm;
  int overall_wpm;
};

// Character speeds whose unit is a whole number of microseconds, and ones
// whose unit drops a fraction (7, 13, 35, 47); the slowest and fastest
// overall speeds, and one just below the character speed.
constexpr Pair kPairs[] = {{25, 15}, {20, 10}, {18, 5},  {60, 2}, {40, 39},
                           {7, 3},   {13, 11}, {35, 12}, {47, 2}, {3, 2}};

TEST(FarnsworthTimingTest, SignsStayAtTheCharacterSpeed) {
  for (const auto [c, s] : kPairs) {
    SCOPED_TRACE(::testing::Message() << c << "/" << s);
    const Timing timing = FarnsworthTiming(c, s);
    EXPECT_EQ(timing.wpm, c);
    EXPECT_EQ(timing.unit_microseconds, 1'200'000 / c);
    EXPECT_EQ(timing.UnitsOf(Stretch::kDot), 1);
    EXPECT_EQ(timing.UnitsOf(Stretch::kDash), 3);
    EXPECT_EQ(timing.UnitsOf(Stretch::kElementGap), 1);
  }
}

TEST(FarnsworthTimingTest, GapsFollowThePublishedRule) {
  for (const auto [c, s] : kPairs) {
    SCOPED_TRACE(::testing::Message() << c << "/" << s);
    const Timing timing = FarnsworthTiming(c, s);
    const double ta = ArrlSpacingSeconds(c, s);
    // The rule counts a unit as exactly 1.2 / C seconds; the file's unit
    // drops the fraction of a microsecond, which the 31 units of signs in
    // each PARIS hand on to the spacing: at most 31 us a word, far below
    // one tick (a 240th of a unit).
    const double dropped = 31 * (1.2 / c - static_cast<double>(timing.unit_microseconds) / 1e6);
    EXPECT_NEAR(timing.SecondsOf(Stretch::kLetterGap), 3 * ta / 19 + 3 * dropped / 19, 1e-9);
    EXPECT_NEAR(timing.SecondsOf(Stretch::kWordGap), 7 * ta / 19 + 7 * dropped / 19, 1e-9);
    EXPECT_LT(dropped, 31e-6);
    EXPECT_GT(timing.UnitsOf(Stretch::kLetterGap), 3);
    EXPECT_GT(timing.UnitsOf(Stretch::kWordGap), 7);
  }
}

TEST(FarnsworthTimingTest, GapsInUnitsForWorkedExamples) {
  // Worked by hand: at 20/10 ta = 828 / 200 = 4.14 s, a unit 60 ms; at
  // 25/15 ta = (1500 - 558) / 375 = 2.512 s, a unit 48 ms.
  struct Case {
    Pair pair;
    double letter_units;
    double word_units;
  };
  const Case cases[] = {{{20, 10}, 3 * 4.14 / 19 / 0.06, 7 * 4.14 / 19 / 0.06},
                        {{25, 15}, 3 * 2.512 / 19 / 0.048, 7 * 2.512 / 19 / 0.048}};
  for (const auto& [pair, letter_units, word_units] : cases) {
    SCOPED_TRACE(pair.character_wpm);
    const Timing timing = FarnsworthTiming(pair.character_wpm, pair.overall_wpm);
    EXPECT_NEAR(timing.UnitsOf(Stretch::kLetterGap), letter_units, 1e-9);
    EXPECT_NEAR(timing.UnitsOf(Stretch::kWordGap), word_units, 1e-9);
  }
}

TEST(FarnsworthTimingTest, ParisSentNTimesLastsNTimesTheOverallWordTime) {
  for (const auto [c, s] : kPairs) {
    const Timing timing = FarnsworthTiming(c, s);
    for (const int n : {1, 10, 1000}) {
      SCOPED_TRACE(::testing::Message() << c << "/" << s << " x" << n);
      std::string text;
      for (int i = 0; i < n; ++i) text += kParis;
      EXPECT_NEAR(Seconds(timing, text), n * 60.0 / s, n * 1e-9);
    }
  }
}

TEST(FarnsworthTimingTest, AtTheCharacterSpeedTheSpacingIsStandard) {
  for (const int c : {2, 7, 13, 20, 60}) {
    SCOPED_TRACE(c);
    const Timing timing = FarnsworthTiming(c, c);
    EXPECT_EQ(timing.unit_microseconds, 1'200'000 / c);
    EXPECT_EQ(timing.UnitsOf(Stretch::kLetterGap), 3);
    EXPECT_EQ(timing.UnitsOf(Stretch::kWordGap), 7);
  }
}

TEST(FarnsworthTimingTest, OverallSpeedAboveTheCharactersOrBelowTwoIsRefused) {
  const Pair cases[] = {{15, 16}, {20, 60}, {20, 1}, {20, 0}, {2, -5}};
  for (const auto [c, s] : cases) {
    SCOPED_TRACE(::testing::Message() << c << "/" << s);
    EXPECT_THROW(FarnsworthTiming(c, s), ErrorStop);
  }
}

}  // namespace
}  // namespace morsemid
