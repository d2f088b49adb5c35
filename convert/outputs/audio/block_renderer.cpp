/*
 * Turns stretches of tone and silence into samples and hands them to a sink in blocks of one size.
 * Render takes each length from the clock, Lay fills the block, and only the last block, sent by
 * Flush, may be shorter.
 */
#include "convert/outputs/audio/block_renderer.h"

#include <algorithm>
#include <utility>

namespace morsemid {

// A block size of 0 is raised to 1, since a block without room would keep Lay looping forever.
BlockRenderer::BlockRenderer(const Timing& timing, const AudioSettings& settings,
                             std::size_t block_samples, BlockSink sink)
    : block_samples_(std::max<std::size_t>(block_samples, 1)),
      sink_(std::move(sink)),
      edge_(EdgeFor(timing, settings.sample_rate, settings.rise_ms)),
      shape_(settings.tone_hz, settings.sample_rate, edge_.samples),
      clock_(timing, settings.sample_rate) {
  block_.reserve(block_samples_);
}

void BlockRenderer::Render(std::span<const Stretch> stretches) {
  for (const Stretch stretch : stretches) {
    const std::int64_t start = clock_.now();
    Lay(stretch, clock_.Advance(stretch) - start);
  }
}

void BlockRenderer::Lay(Stretch stretch, std::int64_t length) {
  if (IsTone(stretch)) {
    std::span<const std::int16_t> tone = shape_.Tone(length);
    while (!tone.empty()) {
      // Never 0, as a full block is emptied at once. With 3 of 4 samples filled, a tone of 6 goes
      // in as 1, 4 and 1.
      const std::size_t count = std::min(block_samples_ - block_.size(), tone.size());
      block_.insert(block_.end(), tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(count));
      tone = tone.subspan(count);
      HandOnWhenFull();
    }
    return;
  }
  // A negative length would become a huge count in the cast.
  auto left = static_cast<std::size_t>(std::max<std::int64_t>(length, 0));
  while (left > 0) {
    const std::size_t count = std::min(block_samples_ - block_.size(), left);
    block_.resize(block_.size() + count, 0);
    left -= count;
    HandOnWhenFull();
  }
}

void BlockRenderer::HandOnWhenFull() {
  if (block_.size() == block_samples_) Flush();
}

void BlockRenderer::Flush() {
  if (block_.empty()) return;
  sink_(block_);
  // Keeps the reserved memory for the next block; the sink's span is good only during the call.
  block_.clear();
}

}  // namespace morsemid
