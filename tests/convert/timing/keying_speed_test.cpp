/*
 * Checks how a KeyingSpeed becomes a Timing and how it is put into words. WithExtraWordSpace is
 * tried first by itself, on a standard and on a Farnsworth timing, then as one of the rules that
 * TimingFor combines. SpeedLabel and SpeedSummary are held to exact strings, since they word the
 * same settings differently.
 */
#include "convert/timing/keying_speed.h"

#include <gtest/gtest.h>

#include "core/error_stop.h"
#include "convert/timing/extra_word_space.h"
#include "convert/timing/farnsworth_timing.h"

namespace morsemid {
namespace {

TEST(ExtraWordSpaceTest, AddsWholeUnitsToTheWordGapOnly) {
  const Timing farnsworth = FarnsworthTiming(25, 15);
  struct Case {
    Timing timing;
    int extra;
  };
  // Only the speed and the unit are set here; the gaps keep the defaults of Timing.
  Timing standard;
  standard.wpm = 12;
  standard.unit_microseconds = 100'000;
  const Case cases[] = {
      {standard, 0}, {standard, 4}, {standard, 40}, {farnsworth, 1}, {farnsworth, 40}};
  for (const auto& [timing, extra] : cases) {
    SCOPED_TRACE(::testing::Message() << timing.wpm << " +" << extra);
    const Timing spaced = WithExtraWordSpace(timing, extra);
    EXPECT_EQ(spaced.wpm, timing.wpm);
    EXPECT_EQ(spaced.unit_microseconds, timing.unit_microseconds);
    for (const Stretch stretch :
         {Stretch::kDot, Stretch::kDash, Stretch::kElementGap, Stretch::kLetterGap}) {
      EXPECT_EQ(spaced.UnitsOf(stretch), timing.UnitsOf(stretch));
    }
    // The Farnsworth word gap is fractional, about 19.28 units at 25/15, so the sum is compared as
    // a double within rounding.
    EXPECT_DOUBLE_EQ(spaced.UnitsOf(Stretch::kWordGap), timing.UnitsOf(Stretch::kWordGap) + extra);
  }
}

// With 0 and 40 accepted above, -1 and 41 fix both ends of the range.
TEST(ExtraWordSpaceTest, OutOfRangeIsRefused) {
  for (const int extra : {-1, 41, 1000}) {
    SCOPED_TRACE(extra);
    EXPECT_THROW(WithExtraWordSpace(Timing{}, extra), ErrorStop);
  }
}

TEST(KeyingSpeedTest, TimingCombinesTheRules) {
  struct Case {
    KeyingSpeed speed;
    std::int64_t unit_microseconds;
    double letter_units;
    double word_units;
  };
  // The gaps are taken from FarnsworthTiming, so the table below tests how the rules combine and
  // not the Farnsworth figures themselves.
  const double farnsworth_letter = FarnsworthTiming(25, 15).UnitsOf(Stretch::kLetterGap);
  const double farnsworth_word = FarnsworthTiming(25, 15).UnitsOf(Stretch::kWordGap);
  // A unit is 1'200'000 / wpm with the fraction dropped: 7 WPM gives 171'428. An overall speed
  // equal to the character speed (25, 25) leaves the standard gaps of 3 and 7.
  const Case cases[] = {
      {{12, {}, 0, {}}, 100'000, 3, 7},
      {{7, {}, 0, {}}, 171'428, 3, 7},
      {{60, {}, 0, {}}, 20'000, 3, 7},
      {{25, 25, 0, {}}, 48'000, 3, 7},
      {{25, {}, 4, {}}, 48'000, 3, 11},
      {{25, 15, 0, {}}, 48'000, farnsworth_letter, farnsworth_word},
      {{25, 15, 4, {}}, 48'000, farnsworth_letter, farnsworth_word + 4},
  };
  for (const auto& [speed, unit, letter, word] : cases) {
    SCOPED_TRACE(SpeedLabel(speed));
    const Timing timing = TimingFor(speed);
    EXPECT_EQ(timing.wpm, speed.wpm);
    EXPECT_EQ(timing.unit_microseconds, unit);
    EXPECT_DOUBLE_EQ(timing.UnitsOf(Stretch::kLetterGap), letter);
    EXPECT_DOUBLE_EQ(timing.UnitsOf(Stretch::kWordGap), word);
  }
}

TEST(KeyingSpeedTest, LabelNamesWhatTheFileWasMadeWith) {
  struct Case {
    KeyingSpeed speed;
    std::string label;
  };
  // Speeds are padded to two digits, but the word space and the ramp's step are not. A Farnsworth
  // speed equal to the character speed is left out, as is a word space of 0.
  const Case cases[] = {
      {{8, {}, 0, {}}, " [08 WPM] "},
      {{2, {}, 0, {}}, " [02 WPM] "},
      {{40, {}, 0, {}}, " [40 WPM] "},
      {{60, 60, 0, {}}, " [60 WPM] "},
      {{25, 15, 0, {}}, " [25 WPM, Farnsworth 15] "},
      {{25, 5, 0, {}}, " [25 WPM, Farnsworth 05] "},
      {{25, {}, 4, {}}, " [25 WPM, word space +4] "},
      {{12, 12, 40, {}}, " [12 WPM, word space +40] "},
      {{25, 15, 4, {}}, " [25 WPM, Farnsworth 15, word space +4] "},
      {{20, {}, 0, SpeedRamp{30, 0, 0}}, " [20 WPM, ramp to 30] "},
      {{25, 15, 0, SpeedRamp{5, 0, 0}}, " [25 WPM, Farnsworth 15, ramp to 05] "},
      {{20, {}, 0, SpeedRamp{{}, 2, 1}}, " [20 WPM, ramp +2 every 1 min] "},
      {{20, {}, 0, SpeedRamp{{}, -3, 0.5}}, " [20 WPM, ramp -3 every 0.5 min] "},
  };
  for (const auto& [speed, label] : cases) {
    EXPECT_EQ(SpeedLabel(speed), label);
  }
}

TEST(KeyingSpeedTest, SummaryInPlainNumbers) {
  // Here no speed is padded and no space surrounds the text; a fractional step time keeps its
  // digits, as in 2.25.
  const std::pair<KeyingSpeed, std::string> cases[] = {
      {{8, {}, 0, {}}, "8 WPM"},
      {{40, 40, 0, {}}, "40 WPM"},
      {{25, 5, 0, {}}, "25 WPM, Farnsworth 5"},
      {{25, 15, 4, {}}, "25 WPM, Farnsworth 15, word space +4"},
      {{20, {}, 0, SpeedRamp{30, 0, 0}}, "20 WPM, ramp to 30"},
      {{30, {}, 2, SpeedRamp{{}, -10, 2.25}}, "30 WPM, word space +2, ramp -10 every 2.25 min"},
  };
  for (const auto& [speed, summary] : cases) {
    EXPECT_EQ(SpeedSummary(speed), summary);
  }
}

}  // namespace
}  // namespace morsemid
