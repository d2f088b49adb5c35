#include "convert/tone_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// The tone as a sine at -6 dBFS under its edges, worked out apart from the
// shape, to within the 16-bit rounding.
double Expected(double frequency, int rate, int edge, std::int64_t sample, std::int64_t tone) {
  const auto index = static_cast<double>(sample);
  const auto length = static_cast<double>(tone);
  const double amplitude = 32767.0 * std::pow(10.0, -6.0 / 20.0);
  double gain = 1;
  if (index < edge) gain = 0.5 - 0.5 * std::cos(kPi * (index + 0.5) / edge);
  if (index >= length - edge) gain = 0.5 - 0.5 * std::cos(kPi * (length - index - 0.5) / edge);
  return amplitude * gain * std::sin(2 * kPi * frequency * index / rate);
}

struct ShapeCase {
  double frequency;
  int rate;
  int edge;
  std::int64_t length;
  int shown_edge;  // the edge the tone gets
};

class ToneShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ToneShapeTest, EverySampleIsTheShapedSine) {
  const ShapeCase& c = GetParam();
  ToneShape shape(c.frequency, c.rate, c.edge);
  const auto tone = shape.Tone(c.length);
  ASSERT_EQ(static_cast<std::int64_t>(tone.size()), c.length);
  for (std::int64_t i = 0; i < c.length; ++i) {
    ASSERT_NEAR(tone[static_cast<std::size_t>(i)],
                Expected(c.frequency, c.rate, c.shown_edge, i, c.length), 0.5 + 1e-9)
        << "sample " << i;
  }
  // Computed once: the same length gives the same samples, not new ones.
  EXPECT_EQ(shape.Tone(c.length).data(), tone.data());
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneShapeTest,
    ::testing::Values(ShapeCase{740, 16000, 80, 960, 80},     // a 20 WPM dot, 5 ms edges
                      ShapeCase{740, 16000, 80, 2881, 80},    // a dash a sample long
                      ShapeCase{600, 44100, 882, 4071, 882},  // 20 ms edges at 13 WPM
                      ShapeCase{1000, 8000, 0, 480, 0},       // hard edges
                      ShapeCase{2000, 48000, 300, 401, 200},  // edges cut to half the tone
                      ShapeCase{200, 8000, 40, 1, 0}));

TEST(ToneShapeLevelTest, PeaksAtMinusSixDecibelsAndNeverClips) {
  ToneShape shape(740, 16000, 80);
  const auto tone = shape.Tone(16000);
  const auto [low, high] = std::minmax_element(tone.begin(), tone.end());
  const double peak = std::max(-static_cast<double>(*low), static_cast<double>(*high));
  EXPECT_NEAR(20 * std::log10(peak / 32767.0), -6.0, 0.01);
  EXPECT_LE(peak, 16423);
}

TEST(ToneShapeLevelTest, HardEdgesStartAtFullLevel) {
  ToneShape shape(1000, 8000, 0);
  const auto tone = shape.Tone(8);
  const double amplitude = 32767.0 * std::pow(10.0, -6.0 / 20.0);
  // 1000 Hz at 8 kHz: a quarter cycle per two samples, full level at once.
  EXPECT_EQ(tone[0], 0);
  EXPECT_EQ(tone[2], std::lround(amplitude));
  EXPECT_EQ(tone[6], -std::lround(amplitude));
  EXPECT_EQ(tone.back(), std::lround(amplitude * std::sin(2 * kPi * 7 / 8)));
}

}  // namespace
}  // namespace morsemid
