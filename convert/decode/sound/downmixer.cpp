/*
 * Shifts the tone to 0 Hz and thins the samples by a whole factor. Mix fills a ring and emits one
 * weighted sum per factor_ inputs. Phase, ring and countdown last between calls, so block
 * boundaries do not alter the output.
 */
#include "convert/decode/sound/downmixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid {

Downmixer::Downmixer(int sample_rate, double pitch_hz)
    : sample_rate_(sample_rate),
      pitch_hz_(pitch_hz),
      factor_(std::max(1, static_cast<int>(std::lround(sample_rate / kOutputRate)))),
      output_rate_(static_cast<double>(sample_rate) / factor_),
      step_(pitch_hz / sample_rate) {
  const std::size_t taps = static_cast<std::size_t>(2 * factor_ - 1);
  history_.assign(taps, {});
  triangle_.resize(taps);
  double sum = 0;
  for (std::size_t k = 0; k < taps; ++k) {
    // At 48000 Hz factor_ is 24: 47 weights rise from 1 to 24 and fall back, summing to 576.
    triangle_[k] = static_cast<float>(factor_ - std::abs(static_cast<int>(k) - (factor_ - 1)));
    sum += triangle_[k];
  }
  for (float& weight : triangle_) weight = static_cast<float>(weight / sum);
  until_output_ = factor_;
}

void Downmixer::Retune(double pitch_hz) {
  // The phase is left alone, so the oscillator continues without a jump.
  pitch_hz_ = pitch_hz;
  step_ = pitch_hz / sample_rate_;
}

void Downmixer::Mix(std::span<const float> samples, std::vector<std::complex<float>>& out) {
  const std::size_t taps = history_.size();
  for (const float sample : samples) {
    const double angle = -2 * std::numbers::pi * phase_;
    // Twice the product, so that a tone of amplitude A gives A at 0 Hz.
    history_[next_] = std::complex<float>(static_cast<float>(2 * sample * std::cos(angle)),
                                          static_cast<float>(2 * sample * std::sin(angle)));
    next_ = next_ + 1 == taps ? 0 : next_ + 1;
    phase_ += step_;
    phase_ -= std::floor(phase_);
    if (--until_output_ > 0) continue;
    until_output_ = factor_;
    std::complex<float> sum;
    for (std::size_t k = 0; k < taps; ++k) {
      // next_ now marks the oldest sample, so k = 0 reads the newest; adding taps first avoids
      // unsigned underflow.
      const std::size_t at = (next_ + taps - 1 - k) % taps;
      sum += history_[at] * triangle_[k];
    }
    out.push_back(sum);
  }
}

}  // namespace morsemid
