#pragma once

#include "convert/lessons/kinds/lesson_kinds.h"

namespace morsemid {

/// --qso KIND: whole QSOs, a ragchew's, a contest's or a POTA activation's
/// (convert/lessons/qso/qso.h), one a group, five without --count or
/// --minutes; keyed with the extended signs for their prosigns.
const LessonKind& QsoLessons();

}  // namespace morsemid
