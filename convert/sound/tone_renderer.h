#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "convert/timing/sample_clock.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"
#include "convert/sound/sample_chain.h"
#include "convert/sound/tone_shape.h"

namespace morsemid {

/// The edge length in samples for `rise_ms` at `timing` and `sample_rate`,
/// never more than the shortest tone (a dot) or gap (between elements),
/// so that every edge, centred on its keying instant, stays within its
/// tone and its gaps (at the fastest speed a ramp reaches); and whether it
/// had to be shortened to fit.
struct EdgeLength {
  int samples = 0;
  bool shortened = false;
};
EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms);

/// The timeline as 16-bit samples, the one renderer of every audio output
/// (the files, the sound server). Every stretch starts at the sample the
/// SampleClock gives, so that rounding never adds up over a long text; each
/// tone is the ToneShape's, its rise centred on its keyed start and its
/// fall on its keyed end (half an edge into the gaps around it), so that at
/// half amplitude every tone and gap has its ideal length. Samples are
/// rendered into a fixed block and handed to `emit` as the block fills:
/// the recording is never held in memory. Each block passes the chain of
/// `stages` first (none: the rendered samples as they are).
class ToneRenderer {
 public:
  static constexpr std::size_t kBlockSamples = 32 * 1024;
  using Emit = std::function<void(std::span<const std::int16_t>)>;

  /// Blocks of `block_samples` each (the last one shorter): large for a
  /// file, a few milliseconds for the sound server.
  ToneRenderer(const Timing& timing, double tone_hz, int sample_rate, double rise_ms, Emit emit,
               std::size_t block_samples = kBlockSamples, const SampleStages& stages = {});

  /// Renders `stretches`; a gap is laid once the next tone (or the end)
  /// shows how much of it the edges leave silent.
  void Write(std::span<const Stretch> stretches);
  /// Samples that are not Morse (a word said aloud) at the timeline's
  /// present instant, after the gap before them; every later stretch
  /// starts that much later.
  void Speak(std::span<const std::int16_t> samples);
  /// The later stretches at a unit of `unit_microseconds` (a speed ramp).
  void ChangeUnit(std::int64_t unit_microseconds) { clock_.ChangeUnit(unit_microseconds); }
  /// The closing gap (the last fall, then silence to the end of its time)
  /// and the last block.
  void Finish();

  /// Samples of the timeline so far (its time, not what is emitted yet).
  std::int64_t samples() const { return clock_.now(); }
  const EdgeLength& edge() const { return edge_; }
  /// The silent samples before the first tone's rise begins.
  std::int64_t LeadingSilence(const Timing& timing) const;
  /// How far a tone's rise reaches before its keyed start.
  int lead() const { return shape_.lead(); }

 private:
  void LayTone(std::int64_t start, std::int64_t end);
  void LaySilence(std::int64_t length);
  void Put(std::span<const std::int16_t> samples);
  void EmitBlock();

  EdgeLength edge_;
  ToneShape shape_;
  SampleClock clock_;
  Emit emit_;
  int sample_rate_;
  std::size_t block_samples_;
  std::int64_t laid_ = 0;  // samples rendered into blocks so far
  std::int64_t emitted_ = 0;  // samples handed to `emit_` so far
  SampleChain chain_;
  std::vector<std::int16_t> block_;
};

}  // namespace morsemid
