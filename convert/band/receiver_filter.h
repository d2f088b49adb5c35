#pragma once

#include <array>
#include <span>

namespace morsemid {

/// The receiver's filter that everything heard passes through: a
/// Butterworth band-pass (two poles a side, four in all) centred on the
/// tone, `bandwidth_hz` wide between its -3 dB points, with a gain of 1 at
/// the tone. Its lower edge stays above 20 Hz and its upper below 0.45 of
/// the sample rate, so a wide filter on a low tone is a high-pass at
/// 20 Hz and a low-pass above the tone. Its group delay at the tone is
/// about 0.9 ms at 500 Hz (the keying moves that much later, as in a
/// receiver).
class ReceiverFilter {
 public:
  ReceiverFilter(double tone_hz, double bandwidth_hz, int sample_rate);

  /// Filters `samples` in place, after the samples filtered before.
  void Process(std::span<float> samples);
  /// Forgets the samples filtered so far: as at the recording's start.
  void Reset();
  /// The filter's gain at `hz` (1 at the tone).
  double Gain(double hz) const;

 private:
  struct Section {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;  // b1 is 0: a zero at 0 Hz and one at half the rate
    double s1 = 0, s2 = 0;
  };
  double RawGain(double hz) const;

  std::array<Section, 2> sections_;
  int sample_rate_;
  double scale_ = 1;
};

}  // namespace morsemid
