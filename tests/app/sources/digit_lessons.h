#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// A kind of the tests' own: --digits D, groups of the digits 0 to D.
const LessonKind& DigitLessons();

}  // namespace morsemid
