/*
 * Supplies the table row for drills of single signs, along with the set they fall back on. The
 * signs function fills the pool from the request, or from EverySign when the request names none,
 * and draw then takes one sign at a time from that pool.
 */
#include "convert/lessons/kinds/drill_lessons.h"

#include "convert/morse/morse_table.h"

namespace morsemid {

std::string EverySign() {
  std::string signs;
  for (const MorseCode& code : MorseTable()) {
    // Characters outside ASCII are passed over: cast to one char they would not be valid UTF-8,
    // which is how SignsOf reads this string.
    if (code.character < 0x80) signs += static_cast<char>(code.character);
  }
  return signs;
}

const LessonKind& DrillLessons() {
  static const LessonKind kind{
      .option = "--drill",
      .value_name = "",
      .help = [] {
        return "on the screens, drill single signs against the clock: each typed as soon as it "
               "is known, the next at once, a miss shown and played again; the speed goes up "
               "after five right in a row and down after a miss (the signs of --koch N, of "
               "--chars, or every sign; " +
               std::to_string(kDefaultDrillSigns) + " signs unless --count or --minutes)";
      },
      .counted_with = "",
      .draws = LessonDraws::kChosenSigns,
      .whole_words = false,
      .course = false,
      .reached_value = "",
      .drill = true,
      .check = nullptr,
      .take = nullptr,
      .read = nullptr,
      .name = [](const LessonRequest&) { return std::string("DRILL"); },
      .signs = [](const LessonRequest& request, SignPool& pool) {
        const std::vector<std::string> signs =
            request.signs.empty() ? SignsOf(EverySign(), request.alphabet) : request.signs;
        // Equal weights make the signs equally likely.
        for (const std::string& sign : signs) pool.Add(sign, 1);
      },
      // One sign is one group.
      .draw = [](const LessonRequest&, const SignPool& pool, SeededRandom& random) {
        // With both bounds at 1 the group is one sign long, whatever request.size says.
        return CodeGroup(pool, GroupSize{1, 1}, random);
      },
      .drawer = nullptr,
      .default_count = kDefaultDrillSigns,
  };
  return kind;
}

}  // namespace morsemid
