/*
 * Supplies the table row for Koch lessons, from checking the option's value to drawing the groups.
 * The value passes through check before take stores its number in the request; name and signs then
 * work from that number. The pool that signs fills is what draw uses.
 */
#include "convert/lessons/kinds/koch_lessons.h"

#include <charconv>

#include "convert/lessons/koch_order.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// The whole value must be a number that fits an int: "5" gives 5, while "", "5x" and a number too
// large give none. The range is left to the caller.
std::optional<int> LessonNumber(const std::string& value) {
  int number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || value.empty()) return std::nullopt;
  return number;
}

}  // namespace

const LessonKind& KochLessons() {
  static const LessonKind kind{
      .option = "--koch",
      .value_name = "N",
      .help = [] {
        return "key Koch lesson N (" + RangeText(kFirstKochLesson, LastKochLesson()) +
               ") instead of a text; auto: the lesson the history has reached (1 at first, the "
               "next after a copy that passed)";
      },
      .counted_with = "",
      .draws = LessonDraws::kSigns,
      .whole_words = false,
      .course = true,
      .reached_value = "auto",
      .check = [](const std::string& value) -> std::optional<OptionProblem> {
        // Accepted here though it is no number; the reached lesson's number takes its place before
        // take runs.
        if (value == "auto") return std::nullopt;
        const auto lesson = LessonNumber(value);
        if (lesson && *lesson >= kFirstKochLesson && *lesson <= LastKochLesson()) return std::nullopt;
        return OptionProblem{"--koch", "--koch " + value + ": the Koch lesson must be from " +
                                           RangeText(kFirstKochLesson, LastKochLesson()) +
                                           ", or auto"};
      },
      .take = [](const std::string& value, LessonRequest& request) {
        // Dereferenced without a test, so the value must be a number that check has accepted, not
        // "auto".
        request.koch_lesson = *LessonNumber(value);
      },
      .read = nullptr,
      .name = [](const LessonRequest& request) {
        return "KOCH " + std::to_string(request.koch_lesson);
      },
      // The newest sign is drawn twice as often as each of the others.
      .signs = [](const LessonRequest& request, SignPool& pool) {
        const auto characters = KochCharacters(request.koch_lesson);
        for (const std::string_view sign : characters) pool.Add(sign, 1);
        // Must follow the loop, since Favour changes nothing for a sign not yet in the pool. With
        // five signs the weights become 1, 1, 1, 1, 2, so the newest has 2 chances in 6.
        pool.Favour(characters.back(), 1);
      },
      .draw = [](const LessonRequest& request, const SignPool& pool, SeededRandom& random) {
        return CodeGroup(pool, request.size, random);
      },
      .whole_number = [] { return RangeText(kFirstKochLesson, LastKochLesson()); },
  };
  return kind;
}

}  // namespace morsemid
