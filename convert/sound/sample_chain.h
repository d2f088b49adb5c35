#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "convert/sound/sample_stage.h"

namespace morsemid {

/// What a stage is made for: the recording's tone and its sample rate.
struct StageRecording {
  double tone_hz = 0;
  int sample_rate = 0;
};

/// Makes one stage afresh for a recording, or nothing where it has nothing
/// to do. Every recording (each audio file, the sound server's stream, a
/// replay of it) makes stages of its own from the same makers, so that no
/// stage's state ever spans two recordings or two threads.
using StageMaker = std::function<std::unique_ptr<SampleStage>(const StageRecording&)>;

/// The stages the samples pass between the renderer and every sink, in
/// order; empty, the samples reach the sinks as rendered, bit for bit.
///
/// A stage is attached by adding its maker to the output's settings
/// (`OutputSettings::stages`, which a request's settings carry to every
/// audio output): `settings.stages.push_back([](const StageRecording& r) {
/// return std::make_unique<MyStage>(r.sample_rate, ...); });`. The renderer of each recording
/// makes its chain from them and runs every block through it in order,
/// with the block's first sample counted from the start of the recording,
/// before the block is cut into pieces for several cores or sent to the
/// sound server.
using SampleStages = std::vector<StageMaker>;

/// One recording's stages, made from their makers.
class SampleChain {
 public:
  SampleChain() = default;
  SampleChain(const SampleStages& stages, const StageRecording& recording);

  bool empty() const { return stages_.empty(); }

  /// Runs `samples` (floats at full scale 1.0) through every stage in
  /// order; `first` is their first sample's index in the recording.
  void Process(std::span<float> samples, std::int64_t first);

  /// The same for 16-bit samples, in place: each becomes a float (full
  /// scale 32768) and comes back rounded to the nearest and held within
  /// 16 bits (a half rounded away from 0). An empty chain leaves them untouched, with no conversion.
  void Process(std::span<std::int16_t> samples, std::int64_t first);

 private:
  std::vector<std::unique_ptr<SampleStage>> stages_;
  std::vector<float> scratch_;
};

}  // namespace morsemid
