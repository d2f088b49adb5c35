#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --word-list FILE: words drawn from FILE; with --words, the same lesson.
const LessonKind& WordListLessons();

}  // namespace morsemid
