#include "convert/timing/sample_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace morsemid {
namespace {

Timing WholeTiming(int wpm) {
  Timing timing;
  timing.wpm = wpm;
  timing.unit_microseconds = 1'200'000 / wpm;
  return timing;
}

// The nearest sample to an ideal time, worked out apart from the clock.
std::int64_t NearestSample(long double microseconds, int rate) {
  return std::llround(microseconds * rate / 1e6L);
}

// The PARIS word of the standard rule: 50 units, every kind of stretch.
const std::vector<Stretch>& Paris() {
  using enum Stretch;
  static const std::vector<Stretch> word{
      kDot, kElementGap, kDash, kElementGap, kDash, kElementGap, kDot, kLetterGap,  // P
      kDot, kElementGap, kDash, kLetterGap,                                          // A
      kDot, kElementGap, kDash, kElementGap, kDot, kLetterGap,                       // R
      kDot, kElementGap, kDot, kLetterGap,                                           // I
      kDot, kElementGap, kDot, kElementGap, kDot, kWordGap};                         // S
  return word;
}

struct ClockCase {
  int wpm;
  int rate;
};

class SampleClockTest : public ::testing::TestWithParam<ClockCase> {};

// Every stretch starts at the sample nearest its ideal start, however many
// came before: at 13 WPM a unit is 92 307 us, 4 070.74 samples at
// 44.1 kHz, so rounding each stretch on its own would drift by a sample
// every few stretches.
TEST_P(SampleClockTest, EveryStretchStartsAtTheNearestSampleToItsIdealStart) {
  const auto [wpm, rate] = GetParam();
  const Timing timing = WholeTiming(wpm);
  SampleClock clock(timing, rate);
  long double ideal = 0;
  for (int word = 0; word < 200; ++word) {
    for (const Stretch stretch : Paris()) {
      ideal += timing.UnitsOf(stretch) * static_cast<long double>(timing.unit_microseconds);
      ASSERT_EQ(clock.Advance(stretch), NearestSample(ideal, rate)) << "word " << word;
    }
  }
  EXPECT_EQ(clock.now(), NearestSample(200 * 50.0L * timing.unit_microseconds, rate));
}

INSTANTIATE_TEST_SUITE_P(Speeds, SampleClockTest,
                         ::testing::Values(ClockCase{20, 16000}, ClockCase{13, 44100},
                                           ClockCase{7, 22050}, ClockCase{2, 8000},
                                           ClockCase{17, 48000}, ClockCase{11, 11025}));

// Nine hours at 13 WPM and 44.1 kHz: the last sample is the one the
// playing time gives, exactly.
TEST(SampleClockLongTest, NineHoursEndWhereThePlayingTimeDoes) {
  const Timing timing = WholeTiming(13);
  const int rate = 44100;
  SampleClock clock(timing, rate);
  const std::int64_t words = 9LL * 3600 * 1'000'000 / (50 * timing.unit_microseconds);
  for (std::int64_t word = 0; word < words; ++word) {
    for (const Stretch stretch : Paris()) clock.Advance(stretch);
  }
  const std::int64_t microseconds = words * 50 * timing.unit_microseconds;
  EXPECT_EQ(clock.microseconds(), static_cast<double>(microseconds));
  EXPECT_EQ(clock.now(), NearestSample(microseconds, rate));
}

// Gaps longer than the standard ones and fractional (wider spacing between
// signs and words) are kept in units with their fractions.
TEST(SampleClockFractionTest, FractionalGapsStayAbsolute) {
  Timing timing = WholeTiming(20);
  timing.units = {1, 3, 1, 4.37, 10.2};
  const int rate = 16000;
  SampleClock clock(timing, rate);
  long double units = 0;
  for (int word = 0; word < 500; ++word) {
    for (const Stretch stretch : Paris()) {
      units += timing.UnitsOf(stretch);
      ASSERT_EQ(clock.Advance(stretch), NearestSample(units * timing.unit_microseconds, rate));
    }
  }
}

}  // namespace
}  // namespace morsemid
