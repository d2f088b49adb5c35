#pragma once

#include <complex>
#include <span>
#include <vector>

namespace morsemid {

/// The tone mixed down to 0 Hz: each sample times a complex oscillator at
/// the pitch, low-passed by a triangle as long as two output samples (two
/// moving sums in a row) and kept at about 2 000 samples a second, plenty
/// for a dot at any speed.
class Downmixer {
 public:
  static constexpr double kOutputRate = 2000;

  Downmixer(int sample_rate, double pitch_hz);

  double output_rate() const { return output_rate_; }
  double pitch() const { return pitch_hz_; }
  /// Moves the oscillator to `pitch_hz` from the next sample on.
  void Retune(double pitch_hz);
  /// Mixes `samples` and appends what comes out to `out`.
  void Mix(std::span<const float> samples, std::vector<std::complex<float>>& out);

 private:
  int sample_rate_;
  double pitch_hz_;
  int factor_;
  double output_rate_;
  double phase_ = 0;  // in turns
  double step_;       // turns a sample
  std::vector<std::complex<float>> history_;  // the last 2 * factor - 1 mixed samples
  std::size_t next_ = 0;                      // where the next one goes
  int until_output_;
  std::vector<float> triangle_;
};

}  // namespace morsemid
