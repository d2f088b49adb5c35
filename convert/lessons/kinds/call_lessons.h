#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --calls: callsigns, a prefix from the table of ITU prefixes and a suffix.
const LessonKind& CallLessons();

}  // namespace morsemid
