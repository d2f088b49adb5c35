#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "convert/decode/elements/key_event.h"

namespace morsemid {

/// Whether the mixed-down tone is keyed: a matched filter (a moving sum as
/// long as a dot) over the complex samples, its magnitude compared with a
/// threshold halfway between the levels of the signal and of the noise,
/// each followed as it comes, with hysteresis. A moving sum as long as the
/// dot keeps every tone and gap its length at the half-way crossing. The
/// key stays up while the signal is not clearly above the noise.
class ToneDetector {
 public:
  /// `rate`: the mixed-down samples a second; `filter_seconds`: the sum's
  /// length.
  ToneDetector(double rate, double filter_seconds);

  double filter_seconds() const { return static_cast<double>(length_) / rate_; }
  /// A new length for the sum, from the next sample on.
  void SetFilter(double seconds);
  /// Sets the levels of noise and signal from what `samples` give through
  /// the filter (the quieter and the louder part), before detecting.
  void Prime(std::span<const std::complex<float>> samples);
  /// Detects the key's moves in `samples`, the ones after those before.
  void Detect(std::span<const std::complex<float>> samples, KeyEventSink& sink);
  /// Ends the recording: a key still down goes up.
  void Finish(KeyEventSink& sink);

  bool down() const { return down_; }
  double noise_level() const { return noise_; }
  double signal_level() const { return signal_; }

 private:
  double Step(std::complex<float> sample);
  std::size_t LengthFor(double seconds) const;
  void TakeMark();

  double rate_;
  std::size_t length_;
  std::deque<std::complex<float>> recent_;  // the samples in the sum, newest last
  std::complex<double> sum_;
  std::int64_t count_ = 0;  // samples so far
  double noise_ = 0;
  double signal_ = 0;
  bool primed_ = false;
  bool down_ = false;
  double last_ = 0;  // the previous magnitude
  std::deque<double> magnitudes_;  // the last ones, as long as the filter
  std::int64_t up_since_ = 0;      // the sample the key last went up at
  std::vector<double> mark_;       // the magnitudes of the mark sounding
};

}  // namespace morsemid
