#pragma once

#include <string_view>
#include <vector>

#include "convert/timing/timeline.h"

namespace morsemid::testing {

/// A timeline from one letter a stretch: '.' a dot, '-' a dash, 'e' the gap
/// between two elements, 'l' the gap after a sign, 'w' the gap after a
/// word. "l.e-l" is the opening gap, the sign A and the gap after it.
std::vector<Stretch> Timeline(std::string_view notation);

}  // namespace morsemid::testing
