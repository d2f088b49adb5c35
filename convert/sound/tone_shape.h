#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace morsemid {

/// The level of every tone: -6 dBFS, half of full scale, so that no codec's
/// overshoot can clip.
inline constexpr double kTonePeak = 32767.0 * 0.501187233627272;  // 10^(-6/20)

/// The samples of a keyed tone: a sine of `frequency` Hz at kTonePeak
/// (a hard-edged one tuned to whole half cycles, see FrequencyFor),
/// shaped by a raised-cosine rise and the mirrored fall, each
/// `edge_samples` long from 0 to 100 %.
///
/// Each edge is centred on its keying instant: sample n is the envelope at
/// instant n, half of the rise before the tone's first keyed sample and
/// half after, the fall the same about its end, so that the envelope
/// passes half amplitude exactly on the keyed samples and a tone keyed for
/// N samples measures N samples at its 50 % points, whatever the edge. The
/// rendered tone therefore starts lead() samples before the keyed start
/// and ends lead() samples after the keyed end (that sample included), in
/// the gaps around it (the edge is never longer than a gap). A hard edge
/// (none) is the same in the limit: the keyed samples at full level, the
/// samples on the keyed start and end at half.
///
/// The sine is odd about the tone's centre and the envelope even, so every
/// tone's samples sum to zero: no tone leaves a DC offset, even with hard
/// edges and a length that is no whole number of cycles.
///
/// Tones are computed once for each length and then only copied: a text
/// keys only a handful of lengths (a dot and a dash, each a sample longer
/// or shorter where their start and end round apart).
class ToneShape {
 public:
  ToneShape(double frequency, int sample_rate, int edge_samples);

  /// The 16-bit samples of a tone keyed for `length` samples: Rendered()
  /// of them.
  std::span<const std::int16_t> Tone(std::int64_t length);

  int edge_samples() const { return edge_samples_; }
  /// How many samples of the rise fall before the keyed start (and of the
  /// fall after the keyed end's sample): those whose instant lies within
  /// half an edge of it, the ends of an even edge (exact zeros) left out.
  int lead() const { return edge_samples_ > 0 ? (edge_samples_ - 1) / 2 : 0; }
  /// How many samples a tone keyed for `length` samples renders: its keyed
  /// samples, lead() either side and the keyed end's own.
  std::int64_t Rendered(std::int64_t length) const { return length + 2 * lead() + 1; }

  /// The value of sample `index` (0 to length + 2 * lead() - 1) of the
  /// rendered tone keyed for `length` samples, computed directly: what Tone
  /// holds, for checking it.
  double SampleValue(std::int64_t index, std::int64_t length) const;

  /// The pitch of a tone keyed for `length` samples: the frequency asked
  /// for, except that a hard-edged tone (no edge) is tuned to the nearest
  /// whole number of half cycles, so that its jumps shift neither end.
  double FrequencyFor(std::int64_t length) const;

 private:
  double frequency_;
  int sample_rate_;
  int edge_samples_;
  std::map<std::int64_t, std::vector<std::int16_t>> tones_;
};

}  // namespace morsemid
