#include "convert/decode/sound/pitch_finder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "convert/decode/sound/fourier_transform.h"

namespace morsemid {
namespace {

// How far from a given tone the search still looks: a radio's dial or a
// recording's speed is seldom off by more.
constexpr double kToneMarginHz = 75;
// A tone's peak and its skirt, and the bins around it its prominence is
// measured against.
constexpr double kSkirtHz = 20;
constexpr double kNeighbourhoodHz = 150;

}  // namespace

PitchSearch PitchSearchFor(std::optional<double> tone_hz) {
  PitchSearch whole;
  if (!tone_hz) return whole;
  return {std::max(*tone_hz - kToneMarginHz, 1.0), *tone_hz + kToneMarginHz};
}

PitchFinder::PitchFinder(int sample_rate, PitchSearch search)
    : sample_rate_(sample_rate), search_(search), frame_(2) {
  while (frame_ < static_cast<std::size_t>(sample_rate) / 4) frame_ <<= 1;
  window_.resize(frame_);
  for (std::size_t i = 0; i < frame_; ++i) {
    window_[i] = static_cast<float>(
        0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frame_)));
  }
  work_.resize(frame_);
  power_.assign(frame_ / 2 + 1, 0.0);
}

void PitchFinder::Add(std::span<const float> samples) {
  for (const float sample : samples) {
    pending_.push_back(sample);
    if (pending_.size() == frame_) {
      TakeFrame();
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(frame_ / 2));
    }
  }
}

void PitchFinder::TakeFrame() {
  for (std::size_t i = 0; i < frame_; ++i) {
    work_[i] = i < pending_.size() ? pending_[i] * window_[i] : 0.0f;
  }
  FourierTransform(work_);
  for (std::size_t k = 0; k < power_.size(); ++k) power_[k] += std::norm(work_[k]);
  ++frames_;
}

std::optional<double> PitchFinder::Pitch() {
  if (frames_ == 0) {
    if (pending_.empty()) return std::nullopt;
    TakeFrame();  // a recording shorter than one frame, zero-padded
  }
  const double bin_hz = static_cast<double>(sample_rate_) / static_cast<double>(frame_);
  const auto first = static_cast<std::size_t>(std::max(1.0, std::ceil(search_.lowest_hz / bin_hz)));
  const auto last = std::min(power_.size() - 2, static_cast<std::size_t>(search_.highest_hz / bin_hz));
  if (first > last) return std::nullopt;
  std::size_t best = first;
  for (std::size_t k = first; k <= last; ++k) {
    if (power_[k] > power_[best]) best = k;
  }
  if (power_[best] <= 0) return std::nullopt;
  // The peak between bins: a parabola through the logarithms of the three.
  const double a = std::log(power_[best - 1] + 1e-30);
  const double b = std::log(power_[best] + 1e-30);
  const double c = std::log(power_[best + 1] + 1e-30);
  const double bend = a - 2 * b + c;
  const double offset = bend < 0 ? std::clamp(0.5 * (a - c) / bend, -0.5, 0.5) : 0.0;
  return (static_cast<double>(best) + offset) * bin_hz;
}

double PitchFinder::Prominence() {
  const std::optional<double> pitch = Pitch();
  if (!pitch) return 0;
  // Against the bins around the peak, the peak's own skirt left out: noise
  // that is band-limited around the tone is as strong as the peak it
  // makes, however weak it is against the silence beside it.
  const double bin_hz = static_cast<double>(sample_rate_) / static_cast<double>(frame_);
  const auto peak = static_cast<std::size_t>(std::lround(*pitch / bin_hz));
  const auto skirt = static_cast<std::size_t>(std::ceil(kSkirtHz / bin_hz));
  const auto reach = static_cast<std::size_t>(std::ceil(kNeighbourhoodHz / bin_hz));
  std::vector<double> around;
  for (std::size_t k = peak > reach ? peak - reach : 1; k <= std::min(peak + reach, power_.size() - 1); ++k) {
    if (k + skirt < peak || k > peak + skirt) around.push_back(power_[k]);
  }
  if (around.empty() || power_[peak] <= 0) return 0;
  std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
  const double median = around[around.size() / 2];
  if (median <= 0) return HUGE_VAL;
  return power_[peak] / median;
}
}  // namespace morsemid
