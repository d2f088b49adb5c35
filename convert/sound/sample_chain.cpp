/*
 * Runs a recording's samples through its stages in order, each stage working in place on what the
 * one before left. The 16-bit form converts to floats in a scratch buffer, runs the float form and
 * converts back.
 */
#include "convert/sound/sample_chain.h"

#include <algorithm>
#include <cmath>

namespace morsemid {
namespace {

constexpr float kFullScale = 32768.0F;

std::int16_t ToSample(float value) {
  const float scaled = std::round(value * kFullScale);
  if (std::isnan(scaled)) return 0;
  // Full scale 1.0 scales to 32768, one above the largest sample, and is held at 32767.
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

}  // namespace

SampleChain::SampleChain(const SampleStages& stages, const StageRecording& recording) {
  stages_.reserve(stages.size());
  for (const StageMaker& make : stages) {
    // A maker may return null, which adds no stage.
    if (std::unique_ptr<SampleStage> stage = make(recording)) stages_.push_back(std::move(stage));
  }
}

void SampleChain::Process(std::span<float> samples, std::int64_t first) {
  for (const std::unique_ptr<SampleStage>& stage : stages_) stage->Process(samples, first);
}

void SampleChain::Process(std::span<std::int16_t> samples, std::int64_t first) {
  if (stages_.empty()) return;
  scratch_.resize(samples.size());
  std::transform(samples.begin(), samples.end(), scratch_.begin(),
                 [](std::int16_t sample) { return static_cast<float>(sample) / kFullScale; });
  Process(std::span<float>(scratch_), first);
  std::transform(scratch_.begin(), scratch_.end(), samples.begin(), ToSample);
}

}  // namespace morsemid
