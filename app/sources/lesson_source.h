#pragma once

#include "app/sources/text_sources.h"

namespace morsemid {

/// A generated lesson, of any kind of the lesson table.
const TextSourceRow& LessonSource();

}  // namespace morsemid
