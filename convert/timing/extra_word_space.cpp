/*
 * Lengthens the word gap in its own copy of a timing, so the caller's stays unchanged, once the
 * count is found in range.
 */
#include "convert/timing/extra_word_space.h"

#include <string>

#include "core/error_stop.h"

namespace morsemid {

Timing WithExtraWordSpace(Timing timing, int extra_units) {
  if (extra_units < 0 || extra_units > kMaxExtraWordSpace) {
    throw IllegalFunctionCall("for " + std::to_string(extra_units) + " extra units between words");
  }
  timing.units[static_cast<std::size_t>(Stretch::kWordGap)] += extra_units;
  return timing;
}

}  // namespace morsemid
