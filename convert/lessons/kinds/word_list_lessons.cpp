#include "convert/lessons/kinds/word_list_lessons.h"

#include "convert/lessons/common_words.h"
#include "convert/lessons/kinds/word_lessons.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// The list is read once the whole line has passed its check.
std::string ReadList(const std::string& path, std::optional<TextEncoding> encoding, LessonRequest& request) {
  try {
    WordList list = ReadWordList(path, request.alphabet, encoding);
    if (list.too_long) {
      return "--word-list " + path + ": a word list holds at most " + std::to_string(kMaxWordListBytes >> 20) +
             " MiB";
    }
    request.words = std::move(list.words);
  } catch (const ErrorStop& stop) {
    return "--word-list " + path + ": cannot be read (" + stop.what() + ")";
  }
  if (request.words.empty()) return "--word-list " + path + ": the list holds no word that can be keyed";
  return "";
}

}  // namespace

// The kind of --words, counted with it, its words read from FILE: a lesson
// of words drawn as --words draws them from the request's own list.
const LessonKind& WordListLessons() {
  static const LessonKind kind = [] {
    LessonKind list = WordLessons();
    list.option = "--word-list";
    list.value_name = "FILE";
    list.help = [] { return std::string("key random words of FILE"); };
    list.counted_with = "--words";
    list.read = ReadList;
    return list;
  }();
  return kind;
}

}  // namespace morsemid
