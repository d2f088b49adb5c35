/*
 * Supplies the table row for random code groups, filling a pool from the request's signs, or from
 * the default letters and digits, and drawing groups of the requested size from it.
 */
#include "convert/lessons/kinds/group_lessons.h"

namespace morsemid {

const LessonKind& GroupLessons() {
  static const LessonKind kind{
      .option = "--groups",
      .value_name = "",
      .help = [] { return std::string("key random code groups"); },
      .counted_with = "",
      .draws = LessonDraws::kChosenSigns,
      .whole_words = false,
      .course = false,
      .reached_value = "",
      .check = nullptr,
      .take = nullptr,
      .read = nullptr,
      .name = [](const LessonRequest&) { return std::string("GROUPS"); },
      .signs = [](const LessonRequest& request, SignPool& pool) {
        const std::vector<std::string> signs =
            request.signs.empty() ? SignsOf(kDefaultGroupSigns, request.alphabet) : request.signs;
        // Weight 1 for each gives equal chances; a sign repeated in request.signs would be merged
        // by Add and reach weight 2.
        for (const std::string& sign : signs) pool.Add(sign, 1);
      },
      .draw = [](const LessonRequest& request, const SignPool& pool, SeededRandom& random) {
        return CodeGroup(pool, request.size, random);
      },
  };
  return kind;
}

}  // namespace morsemid
