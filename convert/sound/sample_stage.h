#pragma once

#include <cstdint>
#include <span>

namespace morsemid {

/// One stage between the tone renderer and the sound's sinks (a band
/// condition: noise, fading, other stations). Samples are floats at full
/// scale 1.0, at the output's rate; every block passes each stage once, in
/// the order of the recording. `first` is the block's first sample counted
/// from the start of the recording, so that a stage can be a function of
/// time alone and give the same samples however the recording is cut into
/// blocks or pieces.
class SampleStage {
 public:
  virtual ~SampleStage() = default;
  virtual void Process(std::span<float> samples, std::int64_t first) = 0;
};

}  // namespace morsemid
