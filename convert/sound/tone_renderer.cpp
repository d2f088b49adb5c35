#include "convert/sound/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace morsemid {

EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms) {
  // Each edge lies across its keying instant, half in the tone and half in
  // the gap, so it may be as long as the shortest tone (a dot) and the
  // shortest gap (between the elements of a sign) once their ends are
  // rounded to samples: then a fall and the next rise meet at most.
  const double unit_samples = std::min(timing.ShortestSecondsOf(Stretch::kDot),
                                       timing.ShortestSecondsOf(Stretch::kElementGap)) *
                              sample_rate;
  const auto most = static_cast<int>(std::floor(unit_samples));
  const auto wanted = static_cast<int>(std::lround(rise_ms * sample_rate / 1000.0));
  if (wanted > most) return {most, true};
  return {std::max(wanted, 0), false};
}

ToneRenderer::ToneRenderer(const Timing& timing, double tone_hz, int sample_rate, double rise_ms,
                           Emit emit, std::size_t block_samples, const SampleStages& stages)
    : edge_(EdgeFor(timing, sample_rate, rise_ms)),
      shape_(tone_hz, sample_rate, edge_.samples),
      clock_(timing, sample_rate),
      emit_(std::move(emit)),
      sample_rate_(sample_rate),
      block_samples_(block_samples),
      chain_(stages, {tone_hz, sample_rate}) {
  block_.reserve(block_samples_);
}

std::int64_t ToneRenderer::LeadingSilence(const Timing& timing) const {
  SampleClock opening(timing, sample_rate_);
  return opening.Advance(Stretch::kLetterGap) - shape_.lead();
}

void ToneRenderer::Write(std::span<const Stretch> stretches) {
  for (const Stretch stretch : stretches) {
    const std::int64_t start = clock_.now();
    const std::int64_t end = clock_.Advance(stretch);
    if (IsTone(stretch)) LayTone(start, end);
  }
}

void ToneRenderer::Speak(std::span<const std::int16_t> samples) {
  LaySilence(clock_.now() - laid_);
  Put(samples);
  laid_ += static_cast<std::int64_t>(samples.size());
  clock_.Insert(static_cast<std::int64_t>(samples.size()));
}

void ToneRenderer::Finish() {
  LaySilence(clock_.now() - laid_);
  EmitBlock();
}

void ToneRenderer::LayTone(std::int64_t start, std::int64_t end) {
  std::span<const std::int16_t> tone = shape_.Tone(end - start);
  const std::int64_t from = start - shape_.lead();
  LaySilence(from - laid_);
  // A rise reaching back past what is laid (no opening gap) loses its
  // first samples rather than shifting the tone.
  if (from < laid_) {
    tone = tone.subspan(static_cast<std::size_t>(
        std::min<std::int64_t>(laid_ - from, static_cast<std::int64_t>(tone.size()))));
  }
  laid_ = std::max(laid_, from + shape_.Rendered(end - start));
  Put(tone);
}

void ToneRenderer::Put(std::span<const std::int16_t> samples) {
  while (!samples.empty()) {
    const std::size_t count = std::min(block_samples_ - block_.size(), samples.size());
    block_.insert(block_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    samples = samples.subspan(count);
    if (block_.size() == block_samples_) EmitBlock();
  }
}

void ToneRenderer::LaySilence(std::int64_t length) {
  laid_ += std::max<std::int64_t>(length, 0);
  auto left = static_cast<std::size_t>(std::max<std::int64_t>(length, 0));
  while (left > 0) {
    const std::size_t count = std::min(block_samples_ - block_.size(), left);
    block_.resize(block_.size() + count, 0);
    left -= count;
    if (block_.size() == block_samples_) EmitBlock();
  }
}

void ToneRenderer::EmitBlock() {
  if (block_.empty()) return;
  chain_.Process(std::span<std::int16_t>(block_), emitted_);
  emitted_ += static_cast<std::int64_t>(block_.size());
  emit_(block_);
  block_.clear();
}

}  // namespace morsemid
