#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --words: words drawn from the built-in list of common words, or from
/// the request's own list (--word-list's).
const LessonKind& WordLessons();

}  // namespace morsemid
