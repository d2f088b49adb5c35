#include "convert/sound/tone_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace morsemid {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(RaisedCosineTest, RisesSmoothlyAndAFallMirrorsItToOne) {
  for (const int samples : {1, 2, 7, 80, 960}) {
    double previous = 0;
    for (int i = 0; i < samples; ++i) {
      const double gain = RaisedCosineGain(i, samples);
      EXPECT_GT(gain, previous) << samples << " " << i;
      EXPECT_LT(gain, 1.0);
      // Sampled at the middle of each sample: 0.5 - 0.5 cos(pi (i + 1/2) / n).
      EXPECT_NEAR(gain, 0.5 - 0.5 * std::cos(kPi * (i + 0.5) / samples), 1e-12);
      EXPECT_NEAR(gain + RaisedCosineGain(samples - 1 - i, samples), 1.0, 1e-12);
      previous = gain;
    }
  }
}

// The rendered tone worked out apart from the shape: a sine at -6 dBFS,
// odd about the middle of the rendered samples, under a raised cosine that
// passes half amplitude at the keyed start (`lead` samples in) and the
// keyed end, to within the 16-bit rounding.
double Expected(double frequency, int rate, int edge, std::int64_t sample, std::int64_t tone) {
  const int lead = edge / 2;
  const double time = static_cast<double>(sample) + 0.5;
  const double start = lead;
  const double end = static_cast<double>(lead + tone);
  auto rise = [&](double distance) {
    if (edge == 0) return distance > 0 ? 1.0 : 0.0;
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
  ASSERT_EQ(shape.lead(), c.edge / 2);
  ASSERT_EQ(static_cast<std::int64_t>(tone.size()), c.length + 2 * shape.lead());
  for (std::size_t i = 0; i < tone.size(); ++i) {
    ASSERT_NEAR(tone[i],
                Expected(c.frequency, c.rate, c.edge, static_cast<std::int64_t>(i), c.length),
                0.5 + 1e-9)
        << "sample " << i;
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

TEST(ToneShapeLevelTest, HardEdgesStartAtFullLevelOnTheKeyedSample) {
  ToneShape shape(1000, 8000, 0);
  const auto tone = shape.Tone(8);
  ASSERT_EQ(tone.size(), 8u);
  const double amplitude = 32767.0 * std::pow(10.0, -6.0 / 20.0);
  // 1000 Hz at 8 kHz, two half cycles in 8 samples, odd about the middle
  // (between samples 3 and 4): the first sample is at -3.5 eighths of a
  // cycle.
  EXPECT_EQ(tone[0], std::lround(amplitude * std::sin(2 * kPi * -3.5 / 8)));
  EXPECT_EQ(tone[3], std::lround(amplitude * std::sin(2 * kPi * -0.5 / 8)));
  EXPECT_EQ(tone[4], -tone[3]);
  EXPECT_EQ(tone.back(), -tone[0]);
}

}  // namespace
}  // namespace morsemid
