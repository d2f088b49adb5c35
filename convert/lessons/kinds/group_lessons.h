#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --groups: code groups of the signs --chars chooses (A-Z and 0-9 without it).
const LessonKind& GroupLessons();

}  // namespace morsemid
