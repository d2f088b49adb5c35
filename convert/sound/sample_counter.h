#pragma once

#include <cstdint>
#include <span>

#include "convert/timing/sample_clock.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// A timeline writer that writes nothing and counts the samples the
/// timeline lasts at a sample rate: the length a header is written with.
class SampleCounter : public TimelineWriter {
 public:
  SampleCounter(const Timing& timing, int sample_rate) : clock_(timing, sample_rate) {}
  void Write(std::span<const Stretch> stretches) override;
  void Speak(std::span<const std::int16_t> samples, int) override {
    clock_.Insert(static_cast<std::int64_t>(samples.size()));
  }
  void ChangeUnit(std::int64_t unit_microseconds) override { clock_.ChangeUnit(unit_microseconds); }
  std::int64_t samples() const { return clock_.now(); }

 private:
  SampleClock clock_;
};

}  // namespace morsemid
