#include "support/mark_detector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid::testing {
namespace {

// A moving mean of `width` samples, aligned so that output i is the mean
// of inputs i - (width - 1) / 2 onwards: centred for an odd width.
std::vector<double> MovingMean(const std::vector<double>& in, int width) {
  std::vector<double> out(in.size(), 0.0);
  const auto n = static_cast<std::ptrdiff_t>(in.size());
  const std::ptrdiff_t back = (width - 1) / 2;
  double sum = 0;
  // sum over [i - back, i - back + width)
  for (std::ptrdiff_t j = 0; j < std::min<std::ptrdiff_t>(width - back, n); ++j)
    sum += in[static_cast<std::size_t>(j)];
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    out[static_cast<std::size_t>(i)] = sum / width;
    const std::ptrdiff_t leaving = i - back;
    const std::ptrdiff_t entering = i - back + width;
    if (leaving >= 0 && leaving < n) sum -= in[static_cast<std::size_t>(leaving)];
    if (entering >= 0 && entering < n) sum += in[static_cast<std::size_t>(entering)];
  }
  return out;
}

}  // namespace

std::vector<Mark> DetectMarks(std::span<const std::int16_t> samples, double tone_hz,
                              int sample_rate) {
  const double step = 2 * std::numbers::pi * tone_hz / sample_rate;
  std::vector<double> in_phase(samples.size());
  std::vector<double> quadrature(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double phase = step * static_cast<double>(i);
    in_phase[i] = samples[i] * std::cos(phase);
    quadrature[i] = samples[i] * std::sin(phase);
  }
  // Odd widths of about a cycle: each stage is centred, no delay left.
  int width = static_cast<int>(std::lround(sample_rate / tone_hz));
  if (width % 2 == 0) ++width;
  for (int stage = 0; stage < 3; ++stage) {
    in_phase = MovingMean(in_phase, width);
    quadrature = MovingMean(quadrature, width);
  }
  std::vector<double> envelope(samples.size());
  double loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    envelope[i] = std::hypot(in_phase[i], quadrature[i]);
    loudest = std::max(loudest, envelope[i]);
  }
  std::vector<Mark> marks;
  if (loudest <= 0) return marks;
  const double half = loudest / 2;
  // The time of the crossing of `half` between samples i - 1 and i.
  auto crossing = [&](std::size_t i) {
    const double a = envelope[i - 1];
    const double b = envelope[i];
    return static_cast<double>(i) - 1.0 + (half - a) / (b - a);
  };
  // Each stretch above a quarter of the level that reaches three quarters
  // is a tone: from its first rise through half to its last fall through
  // half.
  bool inside = false;
  bool loud = false;
  bool started = false;
  Mark mark;
  for (std::size_t i = 1; i < envelope.size(); ++i) {
    if (!inside && envelope[i] >= loudest / 4) {
      inside = true;
      loud = false;
      started = false;
    }
    if (!inside) continue;
    if (envelope[i] >= 0.75 * loudest) loud = true;
    if (!started && envelope[i - 1] < half && envelope[i] >= half) {
      started = true;
      mark.start = crossing(i);
    }
    if (envelope[i - 1] >= half && envelope[i] < half) mark.end = crossing(i);
    if (envelope[i] < loudest / 4) {
      inside = false;
      if (loud && started) marks.push_back(mark);
    }
  }
  return marks;
}

}  // namespace morsemid::testing
