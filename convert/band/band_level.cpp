/*
 * Scales each sample by a fixed gain and bends what passes the knee smoothly towards 0.999, with
 * no state between blocks.
 */
#include "convert/band/band_level.h"

#include <cmath>

namespace morsemid {

void BandLevel::Process(std::span<float> samples, std::int64_t) {
  constexpr double kRoom = 0.999 - kKnee;
  for (float& sample : samples) {
    const double x = sample * gain_;
    const double size = std::abs(x);
    if (size <= kKnee) {
      sample = static_cast<float>(x);
    } else {
      // The slope of tanh is 1 at 0, so the curve leaves the knee without a corner: 1.0 becomes
      // about 0.976.
      sample = static_cast<float>(std::copysign(kKnee + kRoom * std::tanh((size - kKnee) / kRoom), x));
    }
  }
}

}  // namespace morsemid
