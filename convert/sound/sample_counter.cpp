/*
 * Advances the sample clock by each stretch, without rendering any sound.
 */
#include "convert/sound/sample_counter.h"

namespace morsemid {

void SampleCounter::Write(std::span<const Stretch> stretches) {
  for (const Stretch stretch : stretches) clock_.Advance(stretch);
}

}  // namespace morsemid
