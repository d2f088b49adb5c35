#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --koch N: a Koch lesson, groups of its first N signs, the newest drawn twice as often.
const LessonKind& KochLessons();

}  // namespace morsemid
