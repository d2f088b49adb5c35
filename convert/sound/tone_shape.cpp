#include "convert/sound/tone_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid {
namespace {

// More lengths than a text ever keys; past this the cache starts afresh so
// that memory stays bounded whatever the timing.
constexpr std::size_t kMaxCachedLengths = 16;

// The raised cosine at `position` through its edge: 0 before it, 1 after.
double RaisedCosineAt(double position) {
  if (position <= 0) return 0;
  if (position >= 1) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * position);
}

// The gain of an edge `edge` samples long at `distance` samples past its
// instant: a raised cosine centred on it, or, with no edge, a step that
// is half way on the instant itself.
double EdgeGain(double distance, int edge) {
  if (edge > 0) return RaisedCosineAt(distance / edge + 0.5);
  if (distance == 0) return 0.5;
  return distance > 0 ? 1.0 : 0.0;
}

}  // namespace

ToneShape::ToneShape(double frequency, int sample_rate, int edge_samples)
    : frequency_(frequency), sample_rate_(sample_rate), edge_samples_(std::max(edge_samples, 0)) {}

double ToneShape::FrequencyFor(std::int64_t length) const {
  if (edge_samples_ > 0) return frequency_;
  // A hard edge part way through a cycle starts the tone with a jump that
  // a receiver's filters turn into a shift of its start, by up to 1/(4 pi f)
  // (0.1 ms at 740 Hz) either way. A whole number of half cycles puts both
  // ends where the jump shifts nothing: the pitch moves by at most a
  // quarter of one over the tone's length.
  const double half_cycles =
      std::max(1.0, std::round(2.0 * frequency_ * static_cast<double>(length) / sample_rate_));
  return half_cycles * sample_rate_ / (2.0 * static_cast<double>(length));
}

double ToneShape::SampleValue(std::int64_t index, std::int64_t length) const {
  // Sample `index` is the envelope at its instant, counted from the
  // rendered tone's first sample: the keyed start lies at lead(), the keyed
  // end at lead() + length, the centre halfway between them.
  const auto time = static_cast<double>(index);
  const double start = lead();
  const double end = start + static_cast<double>(length);
  const double gain = std::min(EdgeGain(time - start, edge_samples_), EdgeGain(end - time, edge_samples_));
  // Odd about the centre: the samples either side of it cancel.
  const double phase = 2.0 * std::numbers::pi * FrequencyFor(length) * (time - (start + end) / 2) /
                       static_cast<double>(sample_rate_);
  return kTonePeak * gain * std::sin(phase);
}

std::span<const std::int16_t> ToneShape::Tone(std::int64_t length) {
  if (length <= 0) return {};
  const auto found = tones_.find(length);
  if (found != tones_.end()) return found->second;
  if (tones_.size() >= kMaxCachedLengths) tones_.clear();
  const std::int64_t rendered = Rendered(length);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rendered));
  // std::lround rounds halves away from zero, so the mirrored samples stay
  // exact opposites and the tone still sums to zero.
  for (std::int64_t i = 0; i < rendered; ++i) {
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(SampleValue(i, length)));
  }
  return tones_.emplace(length, std::move(samples)).first->second;
}

}  // namespace morsemid
