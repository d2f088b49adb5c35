/*
 * Bends the pitch at a mark's start by turning the tone's phasor through a phase that grows from 0
 * towards a fixed total. The state runs on from block to block; a block that does not continue the
 * last one starts as if after silence.
 */
#include "convert/band/conditions/chirp.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace morsemid {

Chirp::Chirp(const BandContext& context, double offset_hz)
    : quadrature_(context.tone_hz, context.sample_rate),
      offset_hz_(offset_hz),
      decay_(std::exp(-1 / (kSettlingSeconds * context.sample_rate))),
      silence_(context.sample_rate / 1000 + 1) {
  quiet_ = silence_;
}

void Chirp::Process(std::span<float> samples, std::int64_t first) {
  if (first != next_) {
    quiet_ = silence_;
    previous_ = 0;
  }
  next_ = first + static_cast<std::int64_t>(samples.size());
  // The phase a mark gains in all: 100 Hz over 10 ms is one whole turn.
  const double full_turn = 2 * std::numbers::pi * offset_hz_ * kSettlingSeconds;
  for (float& sample : samples) {
    const float in = sample;
    if (in == 0) {
      ++quiet_;
      // The first zero after a sound is still turned, since the phasor takes the previous sample
      // too; later zeros stay as they are.
      if (previous_ == 0) continue;
    } else {
      // A zero inside a mark is too short to restart the chirp: at 48000 Hz it takes 49 in a row.
      if (quiet_ >= silence_) left_ = 1;
      quiet_ = 0;
    }
    const double phase = full_turn * (1 - left_);
    left_ *= decay_;
    const std::complex<double> turned =
        quadrature_.Phasor(previous_, in) * std::polar(1.0, phase);
    previous_ = in;
    sample = static_cast<float>(turned.imag());
  }
}

}  // namespace morsemid
