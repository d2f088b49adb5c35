#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "convert/outputs/sndfile/audio_writer.h"
#include "convert/sample_clock.h"
#include "convert/timeline.h"
#include "convert/timing.h"
#include "convert/tone_shape.h"

namespace morsemid {

/// The samples of a timeline, as every audio output renders them: each
/// stretch starts at the sample the SampleClock gives, each tone from the
/// same ToneShape, silences are zeros. They are gathered into a block of a
/// fixed size and handed on each time the block fills, so no recording is
/// held in memory. The audio files and the sound server take their samples
/// from here, so what is heard is what a file holds.
class BlockRenderer {
 public:
  /// Where each full block goes; a block is handed on once, in order.
  using BlockSink = std::function<void(std::span<const std::int16_t>)>;

  /// `settings` must have passed CheckAudioSettings.
  BlockRenderer(const Timing& timing, const AudioSettings& settings, std::size_t block_samples,
                BlockSink sink);

  /// Renders `stretches`, handing on every block that fills.
  void Render(std::span<const Stretch> stretches);
  /// Hands on the samples of the block not yet full, if any.
  void Flush();

  /// Samples rendered so far, those still in the block included.
  std::int64_t samples() const { return clock_.now(); }
  /// The edge length used: the one asked for, or half a dot.
  const EdgeLength& edge() const { return edge_; }

 private:
  void Lay(Stretch stretch, std::int64_t length);
  void HandOnWhenFull();

  std::size_t block_samples_;
  BlockSink sink_;
  EdgeLength edge_;
  ToneShape shape_;
  SampleClock clock_;
  std::vector<std::int16_t> block_;
};

}  // namespace morsemid
