#include "convert/sound/tone_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "convert/timing/keying_speed.h"

namespace morsemid {
namespace {

constexpr double kPi = std::numbers::pi;

// The envelope of a tone of `tone_hz` as a receiver has it: the samples
// mixed down to 0 Hz and smoothed by a symmetric (Hann) window that leaves
// the mixing's image at twice the tone out. A symmetric window keeps the
// half-amplitude crossing of an edge that is odd about its instant where
// it was: sample n's envelope is at instant n.
std::vector<double> Envelope(const std::vector<std::int16_t>& samples, double tone_hz, int rate) {
  // 12.5 ms either side: shorter than a dot's level stretch.
  const int half_width = rate / 80;
  std::vector<double> window(2 * half_width + 1);
  double total = 0;
  for (int k = -half_width; k <= half_width; ++k) {
    const double w = 0.5 + 0.5 * std::cos(kPi * k / (half_width + 1));
    window[static_cast<std::size_t>(k + half_width)] = w;
    total += w;
  }
  std::vector<std::complex<double>> mixed(samples.size());
  for (std::size_t n = 0; n < samples.size(); ++n) {
    mixed[n] = static_cast<double>(samples[n]) *
               std::polar(1.0, -2 * kPi * tone_hz * static_cast<double>(n) / rate);
  }
  std::vector<double> envelope(samples.size(), 0.0);
  for (std::size_t n = half_width; n + half_width < samples.size(); ++n) {
    std::complex<double> sum = 0;
    for (int k = -half_width; k <= half_width; ++k) {
      sum += window[static_cast<std::size_t>(k + half_width)] *
             mixed[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(n) + k)];
    }
    // The mixed-down tone is half its amplitude.
    envelope[n] = 2 * std::abs(sum) / total;
  }
  return envelope;
}

// Where the envelope first crosses `level` upwards (or downwards) at or
// after sample `from`, interpolated between the samples either side.
double Crossing(const std::vector<double>& envelope, double level, std::size_t from, bool rising) {
  for (std::size_t n = std::max<std::size_t>(from, 1); n < envelope.size(); ++n) {
    const double a = envelope[n - 1];
    const double b = envelope[n];
    if (rising ? (a < level && b >= level) : (a > level && b <= level)) {
      return static_cast<double>(n - 1) + (level - a) / (b - a);
    }
  }
  return -1;
}

struct EdgeCase {
  int rate;
  double rise_ms;
};

class CentredEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// "E" at 20 WPM: the opening letter gap of three units, the dot, the
// closing gap. The rise passes half amplitude on the dot's first keyed
// sample (2880 at 16 kHz) and the fall on the sample after its last, to a
// fifth of a sample, whatever the edge's length, odd or even.
TEST_P(CentredEdgeTest, EdgesPassHalfAmplitudeOnTheKeyedInstants) {
  const EdgeCase& c = GetParam();
  const Timing timing = TimingFor({20, std::nullopt, 0});
  std::vector<std::int16_t> samples;
  ToneRenderer renderer(timing, 740, c.rate, c.rise_ms, [&](std::span<const std::int16_t> block) {
    samples.insert(samples.end(), block.begin(), block.end());
  });
  renderer.Write(std::vector<Stretch>{Stretch::kLetterGap, Stretch::kDot, Stretch::kWordGap});
  renderer.Finish();
  ASSERT_GT(renderer.edge().samples, 0);
  // 60 ms units.
  const double start = 0.180 * c.rate;
  const double end = 0.240 * c.rate;
  const std::vector<double> envelope = Envelope(samples, 740, c.rate);
  const double level = envelope[static_cast<std::size_t>((start + end) / 2)];
  EXPECT_NEAR(level, kTonePeak, 0.001 * kTonePeak);
  EXPECT_NEAR(Crossing(envelope, level / 2, 0, true), start, 0.2);
  EXPECT_NEAR(Crossing(envelope, level / 2, static_cast<std::size_t>(start), false), end, 0.2);
  // The rise is the fall mirrored: the tone's samples are odd about its
  // middle, so the file holds no DC.
  double sum = 0;
  for (const std::int16_t sample : samples) sum += sample;
  EXPECT_EQ(sum, 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, CentredEdgeTest,
                         ::testing::Values(EdgeCase{16000, 5},      // 80 samples: the default
                                           EdgeCase{16000, 5.0625}, // 81: an odd edge
                                           EdgeCase{16000, 1},      // 16
                                           EdgeCase{8000, 20},      // as long as the rate allows
                                           EdgeCase{44100, 5},      // 220.5: 221 samples
                                           EdgeCase{48000, 2}));

}  // namespace
}  // namespace morsemid
