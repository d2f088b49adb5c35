#include "app/sources/lesson_source.h"

#include "app/options/command_line.h"

namespace morsemid {

// The lesson's own options, kinds and checks are the lesson table's
// (LessonOptionsProblem).
const TextSourceRow& LessonSource() {
  static const TextSourceRow source{
      .name = "a generated lesson",
      .asked = [](const CommandLine& line) { return line.generated(); },
      .generated = true,
      .origin = TextOfLesson,
  };
  return source;
}

}  // namespace morsemid
