#include "convert/sound/tone_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace morsemid {
namespace {

constexpr double kPi = std::numbers::pi;

// The rendered tone worked out apart from the shape: a sine at -6 dBFS,
// odd about the middle of the rendered samples, under a raised cosine
// centred on the keyed start and end (a hard edge: a step half way on
// them), each sample the envelope at its instant; within the 16-bit
// rounding.
double Expected(double frequency, int rate, int edge, std::int64_t sample, std::int64_t tone) {
  // The samples whose instants lie within half an edge of the keyed start
  // precede it: (edge - 1) / 2 of them.
  const int lead = edge > 0 ? (edge - 1) / 2 : 0;
  const auto time = static_cast<double>(sample);
  const double start = lead;
  const double end = static_cast<double>(lead + tone);
  auto rise = [&](double distance) {
    if (edge == 0) return distance > 0 ? 1.0 : distance == 0 ? 0.5 : 0.0;
    const double position = std::clamp(distance / edge + 0.5, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * position);
  };
  const double gain = std::min(rise(time - start), rise(end - time));
  // Hard edges: the nearest whole number of half cycles over the tone.
  if (edge == 0) {
    const auto tone_length = static_cast<double>(tone);
    frequency =
        std::max(1.0, std::round(2 * frequency * tone_length / rate)) * rate / (2 * tone_length);
  }
  const double amplitude = 32767.0 * std::pow(10.0, -6.0 / 20.0);
  return amplitude * gain * std::sin(2 * kPi * frequency * (time - (start + end) / 2) / rate);
}

struct ShapeCase {
  double frequency;
  int rate;
  int edge;
  std::int64_t length;
};

class ToneShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ToneShapeTest, EverySampleIsTheShapedSine) {
  const ShapeCase& c = GetParam();
  ToneShape shape(c.frequency, c.rate, c.edge);
  const auto tone = shape.Tone(c.length);
  // Every sample with any of the tone in it, and none beyond: an edge of
  // E samples reaches E / 2 either side of the keyed start and end, a hard
  // edge just onto them.
  const std::int64_t reach = c.edge > 0 ? c.length + c.edge - (c.edge % 2 == 0 ? 1 : 0) : c.length + 1;
  ASSERT_EQ(static_cast<std::int64_t>(tone.size()), reach);
  ASSERT_EQ(shape.Rendered(c.length), reach);
  for (std::int64_t i = -1; i <= static_cast<std::int64_t>(tone.size()); ++i) {
    const double expected = Expected(c.frequency, c.rate, c.edge, i, c.length);
    if (i < 0 || i == static_cast<std::int64_t>(tone.size())) {
      ASSERT_EQ(expected, 0.0) << "sample " << i << " outside the tone";
      continue;
    }
    ASSERT_NEAR(tone[static_cast<std::size_t>(i)], expected, 0.5 + 1e-9) << "sample " << i;
  }
  // Computed once: the same length gives the same samples, not new ones.
  EXPECT_EQ(shape.Tone(c.length).data(), tone.data());
}

// Every tone is antisymmetric about its middle, so its samples sum to
// exactly zero: a file of such tones has no DC, whatever the edges.
TEST_P(ToneShapeTest, EveryToneSumsToZero) {
  const ShapeCase& c = GetParam();
  ToneShape shape(c.frequency, c.rate, c.edge);
  for (const std::int64_t length : {c.length, c.length + 1, c.length + 7}) {
    const auto tone = shape.Tone(length);
    EXPECT_EQ(std::accumulate(tone.begin(), tone.end(), std::int64_t{0}), 0) << length;
    for (std::size_t i = 0; i < tone.size(); ++i) {
      ASSERT_EQ(tone[i], -tone[tone.size() - 1 - i]) << length << " sample " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneShapeTest,
    ::testing::Values(ShapeCase{740, 16000, 80, 960},    // a 20 WPM dot, 5 ms edges
                      ShapeCase{740, 16000, 80, 2881},   // a dash a sample long
                      ShapeCase{600, 44100, 882, 4071},  // 20 ms edges at 13 WPM
                      ShapeCase{1000, 8000, 0, 480},     // hard edges
                      ShapeCase{997, 8000, 0, 333},      // hard edges, no whole cycles
                      ShapeCase{2000, 48000, 401, 401},  // an odd edge as long as the tone
                      ShapeCase{740, 16000, 2, 5},       // the shortest edges
                      ShapeCase{740, 16000, 1, 5},
                      ShapeCase{200, 8000, 0, 1}));

TEST(ToneShapeLevelTest, PeaksAtMinusSixDecibelsAndNeverClips) {
  ToneShape shape(740, 16000, 80);
  const auto tone = shape.Tone(16000);
  const auto [low, high] = std::minmax_element(tone.begin(), tone.end());
  const double peak = std::max(-static_cast<double>(*low), static_cast<double>(*high));
  EXPECT_NEAR(20 * std::log10(peak / 32767.0), -6.0, 0.01);
  EXPECT_LE(peak, 16423);
}

// A hard-edged tone holds a whole number of half cycles, its pitch within a
// quarter of one over its length of the tone asked for.
TEST(ToneShapeLevelTest, HardEdgedTonesHoldWholeHalfCycles) {
  ToneShape shape(740, 16000, 0);
  for (const std::int64_t length : {320, 960, 961, 2880}) {
    const double got = shape.FrequencyFor(length);
    const double half_cycles = 2 * got * static_cast<double>(length) / 16000;
    EXPECT_NEAR(half_cycles, std::round(half_cycles), 1e-9) << length;
    EXPECT_LE(std::abs(got - 740), 16000.0 / (4.0 * static_cast<double>(length)) + 1e-9) << length;
  }
  EXPECT_EQ(ToneShape(740, 16000, 80).FrequencyFor(961), 740);
}

// A hard edge is a step on the keyed instant: the keyed start's and end's
// samples at half level, those between at full.
TEST(ToneShapeLevelTest, HardEdgesStepHalfWayOnTheKeyedSamples) {
  ToneShape shape(1000, 8000, 0);
  const auto tone = shape.Tone(4);
  ASSERT_EQ(tone.size(), 5u);
  const double amplitude = 32767.0 * std::pow(10.0, -6.0 / 20.0);
  // 1000 Hz at 8 kHz, one half cycle in 4 samples, odd about sample 2:
  // the keyed start and end fall on the sine's peaks.
  EXPECT_EQ(tone[0], std::lround(-0.5 * amplitude));
  EXPECT_EQ(tone[1], std::lround(amplitude * std::sin(-kPi / 4)));
  EXPECT_EQ(tone[2], 0);
  EXPECT_EQ(tone[3], -tone[1]);
  EXPECT_EQ(tone[4], -tone[0]);
}

}  // namespace
}  // namespace morsemid
