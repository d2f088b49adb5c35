#pragma once

#include <cstdint>
#include <span>

#include "convert/sound/sample_stage.h"

namespace morsemid {

/// The last stage of the band: the mix scaled by `gain` so that its
/// loudest parts stay below full scale, and a soft knee above 0.9 that
/// bends what still reaches past it (a rare peak of the noise or of a
/// fade) back under 1.0: no sample clips.
class BandLevel : public SampleStage {
 public:
  static constexpr double kKnee = 0.9;

  explicit BandLevel(double gain) : gain_(gain) {}
  void Process(std::span<float> samples, std::int64_t first) override;

 private:
  double gain_;
};

}  // namespace morsemid
