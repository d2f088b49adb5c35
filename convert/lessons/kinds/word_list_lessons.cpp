#include "convert/lessons/kinds/word_list_lessons.h"

#include "convert/lessons/common_words.h"
#include "convert/lessons/kinds/word_lessons.h"
#include "core/error_stop.h"

namespace morsemid {

const LessonKind& WordListLessons() {
  static const LessonKind kind{
      .option = "--word-list",
      .value_name = "FILE",
      .help = [] { return std::string("key random words of FILE"); },
      .counted_with = "--words",
      .draws = LessonDraws::kWholeGroups,
      .whole_words = true,
      .course = false,
      .reached_value = "",
      .check = nullptr,
      .take = nullptr,
      // The list is read once the whole line has passed its check.
      .read = [](const std::string& path, std::optional<TextEncoding> encoding,
                 LessonRequest& request) -> std::string {
        try {
          WordList list = ReadWordList(path, request.alphabet, encoding);
          if (list.too_long) {
            return "--word-list " + path + ": a word list holds at most " +
                   std::to_string(kMaxWordListBytes >> 20) + " MiB";
          }
          request.words = std::move(list.words);
        } catch (const ErrorStop& stop) {
          return "--word-list " + path + ": cannot be read (" + stop.what() + ")";
        }
        if (request.words.empty()) {
          return "--word-list " + path + ": the list holds no word that can be keyed";
        }
        return "";
      },
      .name = [](const LessonRequest&) { return std::string("WORDS"); },
      .signs = nullptr,
      .draw = [](const LessonRequest& request, const SignPool&, SeededRandom& random) {
        return DrawnWord(request, random);
      },
  };
  return kind;
}

}  // namespace morsemid
