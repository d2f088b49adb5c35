#include "convert/band/conditions/fading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "convert/band/band_random.h"

namespace morsemid {
namespace {

// The power of a complex Gaussian process under a Gaussian kernel of
// standard deviation s has the autocovariance exp(-t^2 / (2 s^2)): 1/e at
// s * sqrt(2).
constexpr double kCorrelationSeconds = 0.27;
// Knots a kernel's width apart, and the kernel cut at four widths.
constexpr double kKnotsPerWidth = 3;
constexpr double kKernelWidths = 4;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Fading::Fading(const BandContext& context, double rate_hz, std::uint64_t stream)
    : context_(context), stream_(stream), quadrature_(context.tone_hz, context.sample_rate) {
  const double correlation = kCorrelationSeconds / rate_hz * context.sample_rate;
  width_ = correlation / std::numbers::sqrt2;
  spacing_ = width_ / kKnotsPerWidth;
  // Sum over knots of the kernel squared: width * sqrt(pi) / spacing.
  norm_ = std::sqrt(spacing_ / (width_ * std::sqrt(std::numbers::pi)));
  // The process changes little within an eighth of its kernel's width.
  step_ = std::max<std::int64_t>(static_cast<std::int64_t>(width_ / 8), 1);
}

std::complex<double> Fading::KnotSum(std::int64_t step) const {
  const double at = static_cast<double>(step * step_);
  const auto first = static_cast<std::int64_t>(std::floor((at - kKernelWidths * width_) / spacing_));
  const auto last = static_cast<std::int64_t>(std::ceil((at + kKernelWidths * width_) / spacing_));
  std::complex<double> sum = 0;
  for (std::int64_t knot = first; knot <= last; ++knot) {
    const double t = (at - static_cast<double>(knot) * spacing_) / width_;
    sum += Knot(knot) * std::exp(-t * t / 2);
  }
  // Each knot's real and imaginary parts have a variance of 1: halve it.
  return sum * norm_ * std::numbers::sqrt2 / 2.0;
}

std::complex<double> Fading::Knot(std::int64_t knot) const {
  const auto held = static_cast<std::int64_t>(knots_.size());
  if (knot < first_knot_ || knot >= first_knot_ + held + 64) {
    knots_.clear();
    first_knot_ = knot;
  }
  if (knot - first_knot_ > 4096) {
    // Keep what later steps still need, from this knot's kernel on.
    const std::int64_t keep_from = knot - 2048;
    knots_.erase(knots_.begin(), knots_.begin() + (keep_from - first_knot_));
    first_knot_ = keep_from;
  }
  while (first_knot_ + static_cast<std::int64_t>(knots_.size()) <= knot) {
    // Knots before the recording's start draw from indices of their own.
    const auto index = static_cast<std::uint64_t>(first_knot_ + static_cast<std::int64_t>(knots_.size())) * 2;
    knots_.emplace_back(BandGaussian(context_.seed, stream_, index),
                        BandGaussian(context_.seed, stream_, index + 1));
  }
  return knots_[static_cast<std::size_t>(knot - first_knot_)];
}

std::complex<double> Fading::GainAt(std::int64_t index) const {
  const std::int64_t step = FloorDiv(index, step_);
  const double part = static_cast<double>(index - step * step_) / static_cast<double>(step_);
  return KnotSum(step) * (1 - part) + KnotSum(step + 1) * part;
}

void Fading::Process(std::span<float> samples, std::int64_t first) {
  if (first != next_) previous_ = 0;
  next_ = first + static_cast<std::int64_t>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int64_t index = first + static_cast<std::int64_t>(i);
    const std::int64_t step = FloorDiv(index, step_);
    if (step != cached_step_) {
      cached_from_ = step == cached_step_ + 1 ? cached_to_ : KnotSum(step);
      cached_to_ = KnotSum(step + 1);
      cached_step_ = step;
    }
    const float sample = samples[i];
    if (sample == 0 && previous_ == 0) continue;  // no tone to fade
    const double part = static_cast<double>(index - step * step_) / static_cast<double>(step_);
    const std::complex<double> gain = cached_from_ * (1 - part) + cached_to_ * part;
    const std::complex<double> faded = quadrature_.Phasor(previous_, sample) * gain;
    previous_ = sample;
    samples[i] = static_cast<float>(faded.imag());
  }
}

}  // namespace morsemid
