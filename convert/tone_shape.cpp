/*
 * Computes keyed tones as a sine under a gain that rises and falls at the ends. Finished tones are
 * kept by length, so a repeated length costs a lookup.
 */
#include "convert/tone_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid {
namespace {

// More lengths than a text ever keys; past this the cache starts afresh so
// that memory stays bounded whatever the timing.
constexpr std::size_t kMaxCachedLengths = 16;

}  // namespace

double RaisedCosineGain(int index, int samples) {
  // With 2 samples the positions are 0.25 and 0.75, and the gains about 0.146 and 0.854, which add
  // up to 1.
  const double position = (static_cast<double>(index) + 0.5) / static_cast<double>(samples);
  return 0.5 - 0.5 * std::cos(std::numbers::pi * position);
}

ToneShape::ToneShape(double frequency, int sample_rate, int edge_samples)
    : frequency_(frequency), sample_rate_(sample_rate), edge_samples_(std::max(edge_samples, 0)) {}

double ToneShape::SampleValue(std::int64_t index, std::int64_t length) const {
  // A length of 7 with edges of 5 gets edges of 3 and one sample at full gain. A length of 1 gets
  // no edge, so the gain never divides by 0.
  const auto edge = static_cast<int>(std::min<std::int64_t>(edge_samples_, length / 2));
  double gain = 1.0;
  if (index < edge) {
    gain = RaisedCosineGain(static_cast<int>(index), edge);
  } else if (index >= length - edge) {
    gain = RaisedCosineGain(static_cast<int>(length - 1 - index), edge);
  }
  const double phase = 2.0 * std::numbers::pi * frequency_ * static_cast<double>(index) /
                       static_cast<double>(sample_rate_);
  return kTonePeak * gain * std::sin(phase);
}

std::span<const std::int16_t> ToneShape::Tone(std::int64_t length) {
  if (length <= 0) return {};
  const auto found = tones_.find(length);
  if (found != tones_.end()) return found->second;
  // This frees the samples behind spans returned earlier, so a span must be used before Tone is
  // called again.
  if (tones_.size() >= kMaxCachedLengths) tones_.clear();
  std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
  for (std::int64_t i = 0; i < length; ++i) {
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(SampleValue(i, length)));
  }
  return tones_.emplace(length, std::move(samples)).first->second;
}

}  // namespace morsemid
