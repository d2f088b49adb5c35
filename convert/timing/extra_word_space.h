#pragma once

#include "convert/timing/timing.h"

namespace morsemid {

/// The most extra units of silence between words that can be asked for.
inline constexpr int kMaxExtraWordSpace = 40;

/// `timing` with `extra_units` more units of silence (at the character
/// speed) in every gap between words, the standard or a Farnsworth one
/// alike; the signs and the gaps between them are left as they are.
/// `extra_units` is 0 to kMaxExtraWordSpace, anything else is "Illegal
/// function call".
Timing WithExtraWordSpace(Timing timing, int extra_units);

}  // namespace morsemid
