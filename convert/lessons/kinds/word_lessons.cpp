/*
 * Supplies the table row for random words, each group being one word from the request's list or
 * the built-in one.
 */
#include "convert/lessons/kinds/word_lessons.h"

#include "convert/lessons/common_words.h"

namespace morsemid {

namespace {

// One word drawn from the request's list (--word-list's), or from the
// built-in one when it has none.
std::string DrawnWord(const LessonRequest& request, SeededRandom& random) {
  // An empty request list falls back to the built-in words. The span only borrows the chosen list,
  // so no words are copied to make a draw.
  const std::span<const std::string> words =
      request.words.empty() ? CommonWords() : std::span<const std::string>(request.words);
  // Each draw is independent, so a word can come up again within a lesson.
  return words[random.Below(words.size())];
}

}  // namespace

const LessonKind& WordLessons() {
  static const LessonKind kind{
      .option = "--words",
      .value_name = "",
      .help = [] { return std::string("key random common words"); },
      .counted_with = "",
      .draws = LessonDraws::kWholeGroups,
      .whole_words = true,
      .course = false,
      .reached_value = "",
      .check = nullptr,
      .take = nullptr,
      .read = nullptr,
      .name = [](const LessonRequest&) { return std::string("WORDS"); },
      .signs = nullptr,
      .draw = [](const LessonRequest& request, const SignPool&, SeededRandom& random) {
        return DrawnWord(request, random);
      },
  };
  return kind;
}

}  // namespace morsemid
