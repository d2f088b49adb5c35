#include "convert/lessons/common_words.h"

#include <sys/stat.h>

#include <utility>

#include "convert/files/file_descriptor.h"
#include "convert/morse/left_out_report.h"
#include "convert/lessons/lesson_data.h"
#include "convert/text/text_preparation.h"
#include "convert/text/text_preparer.h"
#include "convert/text/text_stream.h"

namespace morsemid {
namespace {

// The punctuation a word of running text carries at its ends ("said,"
// "(often)"), which is not part of the word; a prosign's brackets are.
bool Trimmed(char sign) {
  return std::string_view(".,?!;:\"'()/=-+").find(sign) != std::string_view::npos;
}

std::vector<std::string> WordsOfPrepared(std::string_view prepared) {
  std::vector<std::string> words;
  while (!prepared.empty()) {
    const std::size_t blank = prepared.find(' ');
    std::string_view word = prepared.substr(0, blank);
    prepared.remove_prefix(blank == std::string_view::npos ? prepared.size() : blank + 1);
    while (!word.empty() && Trimmed(word.front())) word.remove_prefix(1);
    while (!word.empty() && Trimmed(word.back())) word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

}  // namespace

std::span<const std::string> CommonWords() {
  static const std::vector<std::string> words = [] {
    std::string_view list = kCommonWordsList;
    std::string text;
    while (!list.empty()) {
      const std::size_t end = list.find('\n');
      const std::string_view line = list.substr(0, end);
      list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
      if (!line.empty() && line.front() != '#') (text += line) += ' ';
    }
    return WordsOf(text, Alphabet::kStandard, TextEncoding::kUtf8);
  }();
  return words;
}

std::vector<std::string> WordsOf(std::string_view text, Alphabet alphabet,
                                 std::optional<TextEncoding> encoding) {
  if (!encoding) {
    Utf8Check check;
    check.Feed(text);
    encoding = check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kCp437;
  }
  LeftOutReport not_told;
  TextPreparer preparer(PreparationRules{alphabet, *encoding}, not_told);
  std::string prepared;
  preparer.Feed(text, prepared);
  preparer.Finish(prepared);
  return WordsOfPrepared(prepared);
}

std::vector<std::string> ReadWordList(const std::string& path, Alphabet alphabet,
                                      std::optional<TextEncoding> encoding) {
  FileDescriptor file = OpenTextFileAt(path, path);
  // An empty list is one without words, not a broken text.
  struct stat status {};
  if (fstat(file.get(), &status) == 0 && status.st_size == 0) return {};
  TextStream stream(std::move(file), path);
  std::string text;
  for (std::string_view piece = stream.Next(); !piece.empty(); piece = stream.Next()) {
    text += piece;
  }
  return WordsOf(text, alphabet, encoding);
}

}  // namespace morsemid
