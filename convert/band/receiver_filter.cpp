/*
 * Designs a band-pass as two second-order sections and runs samples through them. The constructor
 * does the trigonometry once and leaves coefficients and a scale. Process then takes each sample
 * through both sections in turn and keeps their state between calls, so a recording can come in
 * pieces as long as they are in order.
 */
#include "convert/band/receiver_filter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace morsemid {

ReceiverFilter::ReceiverFilter(double tone_hz, double bandwidth_hz, int sample_rate)
    : sample_rate_(sample_rate) {
  const double low = std::max(tone_hz - bandwidth_hz / 2, 20.0);
  const double high = std::min(tone_hz + bandwidth_hz / 2, 0.45 * sample_rate);
  // The edges warped for the bilinear transform, then the low-pass
  // prototype's poles (Butterworth, second order) moved to the band.
  const double k = 2.0 * sample_rate;
  const double wl = k * std::tan(std::numbers::pi * low / sample_rate);
  const double wu = k * std::tan(std::numbers::pi * high / sample_rate);
  const double w0_squared = wl * wu;
  const double band = wu - wl;
  const std::complex<double> prototype(-std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2);
  // Putting (s^2 + wl wu) / (band s) for s turns a prototype pole p into the two roots of s^2 - p
  // band s + wl wu. One pole is enough: its conjugate would only give the conjugate roots, which
  // the sections add.
  const std::complex<double> root = std::sqrt(prototype * prototype * band * band - 4.0 * w0_squared);
  const std::array<std::complex<double>, 2> poles = {(prototype * band + root) / 2.0,
                                                     (prototype * band - root) / 2.0};
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    // band * s / (s^2 + a1 s + a0), each with its pole's conjugate.
    const double a1 = -2 * poles[i].real();
    const double a0 = std::norm(poles[i]);
    const double d0 = k * k + a1 * k + a0;
    Section& section = sections_[i];
    section.b0 = band * k / d0;
    section.b2 = -section.b0;
    section.a1 = (2 * a0 - 2 * k * k) / d0;
    section.a2 = (k * k - a1 * k + a0) / d0;
  }
  // RawGain reads the sections, so they must be complete by now.
  scale_ = 1 / RawGain(tone_hz);
}

void ReceiverFilter::Process(std::span<float> samples) {
  for (float& sample : samples) {
    double x = sample;
    for (Section& s : sections_) {
      // Direct form II, transposed.
      const double y = s.b0 * x + s.s1;
      // s1 takes the old s2, so it has to be set before s2 is.
      s.s1 = -s.a1 * y + s.s2;
      s.s2 = s.b2 * x - s.a2 * y;
      x = y;
    }
    sample = static_cast<float>(x * scale_);
  }
}

void ReceiverFilter::Reset() {
  for (Section& s : sections_) s.s1 = s.s2 = 0;
}

// Evaluates both sections on the unit circle at `hz`, leaving their state alone.
double ReceiverFilter::RawGain(double hz) const {
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * hz / sample_rate_);
  const std::complex<double> z2 = z1 * z1;
  std::complex<double> gain = 1;
  for (const Section& s : sections_) {
    gain *= (s.b0 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
  }
  return std::abs(gain);
}

double ReceiverFilter::Gain(double hz) const { return RawGain(hz) * scale_; }

}  // namespace morsemid
