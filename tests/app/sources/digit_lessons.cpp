/*
 * Builds one lesson kind as a table row of lambdas. A value that passes check is stored by take in
 * the request, and name, signs and draw read it back from there. The lambdas capture nothing, so
 * the request and the pool carry all that they share.
 */
#include "digit_lessons.h"

namespace morsemid {

const LessonKind& DigitLessons() {
  static const LessonKind kind{
      .option = "--digits",
      .value_name = "D",
      .help = [] { return std::string("key groups of the digits 0 to D"); },
      .counted_with = "",
      .draws = LessonDraws::kSigns,
      .whole_words = false,
      .course = false,
      .reached_value = "",
      .check = [](const std::string& value) -> std::optional<OptionProblem> {
        // The length is tested first, so an empty value never reaches value[0], and "10" is
        // refused for its two characters.
        if (value.size() == 1 && value[0] >= '1' && value[0] <= '9') return std::nullopt;
        return OptionProblem{"--digits", "--digits " + value + ": the highest digit must be from 1 to 9"};
      },
      // The highest digit stands where a Koch lesson keeps its number.
      .take = [](const std::string& value, LessonRequest& request) {
        request.koch_lesson = value[0] - '0';
      },
      .read = nullptr,
      .name = [](const LessonRequest& request) {
        return "DIGITS 0-" + std::to_string(request.koch_lesson);
      },
      .signs = [](const LessonRequest& request, SignPool& pool) {
        // The bound is included: for 3 the pool gets the four signs 0, 1, 2 and 3.
        for (int digit = 0; digit <= request.koch_lesson; ++digit) {
          pool.Add(std::string(1, static_cast<char>('0' + digit)), 1);
        }
      },
      .draw = [](const LessonRequest& request, const SignPool& pool, SeededRandom& random) {
        return CodeGroup(pool, request.size, random);
      },
  };
  return kind;
}

}  // namespace morsemid
