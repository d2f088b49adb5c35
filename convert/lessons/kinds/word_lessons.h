#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --words: words drawn from the built-in list of common words, or from
/// the request's own list (--word-list's).
const LessonKind& WordLessons();

/// One word drawn from the request's list, or from the built-in one when
/// it has none: --words and --word-list draw alike.
std::string DrawnWord(const LessonRequest& request, SeededRandom& random);

}  // namespace morsemid
