#pragma once

#include <cmath>
#include <complex>
#include <numbers>

namespace morsemid {

/// The keyed tone as a phasor: from two successive samples of a sine of a
/// known pitch and a slowly changing amplitude, the sample is the phasor's
/// imaginary part and the cosine beside it its real part. A condition that
/// turns or scales the phasor (fading, a chirp) changes the tone alone.
class ToneQuadrature {
 public:
  ToneQuadrature(double tone_hz, int sample_rate) {
    const double step = 2 * std::numbers::pi * tone_hz / sample_rate;
    cos_ = std::cos(step);
    inverse_sin_ = 1 / std::sin(step);
  }

  /// The phasor of `sample`, the one after `previous`.
  std::complex<double> Phasor(double previous, double sample) const {
    return {(sample * cos_ - previous) * inverse_sin_, sample};
  }

 private:
  double cos_ = 1;
  double inverse_sin_ = 1;
};

}  // namespace morsemid
