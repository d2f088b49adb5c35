#pragma once

#include <cstdint>
#include <span>

#include "convert/band/band_context.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// Static (--qrn RATE): crashes that start at RATE a second on average,
/// each of its own length (50 ms to a second) and strength (a 40 dB range,
/// from 30 dB below the tone to 10 dB above it), a sharp rise and a
/// crackling decay; under them the faint impulses of distant static.
/// Time is cut into slots of 10 ms, and whether a crash starts in a slot,
/// and what it is, is drawn from the seed and the slot's number: each
/// sample is a function of its index.
class StaticCrashes : public SampleStage {
 public:
  static constexpr double kLongestSeconds = 1.0;
  static constexpr double kShortestSeconds = 0.05;
  static constexpr double kStrongestDb = 10;
  static constexpr double kRangeDb = 40;

  StaticCrashes(const BandContext& context, double rate);
  void Process(std::span<float> samples, std::int64_t first) override;

 private:
  void AddCrash(std::span<float> samples, std::int64_t first, std::int64_t slot) const;
  void AddImpulse(std::span<float> samples, std::int64_t first, std::int64_t slot) const;

  BandContext context_;
  double chance_ = 0;        // of a crash starting in a slot
  std::int64_t slot_ = 1;    // samples a slot
};

}  // namespace morsemid
