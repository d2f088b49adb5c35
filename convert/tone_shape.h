#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace morsemid {

/// The level of every tone: -6 dBFS, half of full scale, so that no codec's
/// overshoot can clip.
inline constexpr double kTonePeak = 32767.0 * 0.501187233627272;  // 10^(-6/20)

/// The gain of a raised-cosine edge `samples` long at its `index`-th
/// sample (0 to samples - 1), rising from near 0 to near 1. Each sample is
/// taken at its middle, so a rise and the fall that mirrors it add up to 1
/// sample for sample, and a tone keyed for N samples sounds for N samples'
/// worth of energy, whatever the edge.
double RaisedCosineGain(int index, int samples);

/// The samples of a keyed tone: a sine of `frequency` Hz starting at phase
/// 0 at the tone's first sample, at kTonePeak, shaped by a raised-cosine
/// rise over its first `edge_samples` samples and the mirrored fall over
/// its last ones. A tone shorter than two edges has its edges shortened to
/// half its length. Tones are computed once for each length and then only
/// copied: a text keys only a handful of lengths (a dot and a dash, each a
/// sample longer or shorter where their start and end round apart).
class ToneShape {
 public:
  ToneShape(double frequency, int sample_rate, int edge_samples);

  /// The 16-bit samples of a tone `length` samples long.
  std::span<const std::int16_t> Tone(std::int64_t length);

  int edge_samples() const { return edge_samples_; }

  /// The value of sample `index` of a tone `length` samples long, computed
  /// directly: what Tone holds, for checking it.
  double SampleValue(std::int64_t index, std::int64_t length) const;

 private:
  double frequency_;
  int sample_rate_;
  int edge_samples_;
  std::map<std::int64_t, std::vector<std::int16_t>> tones_;
};

}  // namespace morsemid
