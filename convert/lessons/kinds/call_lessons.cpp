/*
 * Supplies the table row for random callsigns; a group is one whole callsign, so the row has no
 * signs function and its draw ignores the pool.
 */
#include "convert/lessons/kinds/call_lessons.h"

#include "convert/lessons/callsigns.h"

namespace morsemid {

const LessonKind& CallLessons() {
  // Built on the first call and kept, so the pointer the lesson table holds stays valid.
  static const LessonKind kind{
      .option = "--calls",
      .value_name = "",
      .help = [] { return std::string("key random callsigns"); },
      .counted_with = "",
      .draws = LessonDraws::kWholeGroups,
      .whole_words = false,
      .course = false,
      .reached_value = "",
      .check = nullptr,
      .take = nullptr,
      .read = nullptr,
      .name = [](const LessonRequest&) { return std::string("CALLS"); },
      .signs = nullptr,
      .draw = [](const LessonRequest&, const SignPool&, SeededRandom& random) {
        return Callsign(random);
      },
  };
  return kind;
}

}  // namespace morsemid
