#pragma once

#include <string>

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --drill: single signs against the clock, drawn one at a time from the
/// Koch lesson given with it, from --chars, or from every sign the Morse
/// table keys.
const LessonKind& DrillLessons();

/// The signs a drill without --koch or --chars draws from, in the table's
/// order: "ABC...Z0...9.,?=-'/".
std::string EverySign();

/// A drill's length without --count or --minutes: this many signs.
inline constexpr int kDefaultDrillSigns = 50;

}  // namespace morsemid
