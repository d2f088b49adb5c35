#include "convert/lessons/common_words.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "convert/files/file_descriptor.h"
#include "convert/morse/left_out_report.h"
#include "convert/lessons/lesson_data.h"
#include "convert/text/text_preparation.h"
#include "convert/text/text_preparer.h"
#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {
namespace {

// The punctuation a word of running text carries at its ends ("said,"
// "(often)"), which is not part of the word; a prosign's brackets are.
bool Trimmed(char sign) {
  return std::string_view(".,?!;:\"'()/=-+").find(sign) != std::string_view::npos;
}

// How much of a list is read, checked and prepared at a time.
constexpr std::size_t kWordListPiece = 64 * 1024;

void AddWordsOf(std::string_view prepared, std::vector<std::string>& words) {
  while (!prepared.empty()) {
    const std::size_t blank = prepared.find(' ');
    std::string_view word = prepared.substr(0, blank);
    prepared.remove_prefix(blank == std::string_view::npos ? prepared.size() : blank + 1);
    while (!word.empty() && Trimmed(word.front())) word.remove_prefix(1);
    while (!word.empty() && Trimmed(word.back())) word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
  }
}

// Waits until `fd` (a pipe) has something to read or has ended, or a
// signal asked the program to end.
void AwaitInput(int fd, const std::string& path) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  if (poll(watched, count, -1) < 0 && errno != EINTR) {
    throw ErrorStopFromErrno(errno, "while reading " + path);
  }
  EndIfSignalled();
}

// The whole list at `path` into `text`: a regular file, or a pipe
// (--word-list <(command)), read once to its end. False when it holds more
// than kMaxWordListBytes, found from a file's size at once, from a pipe
// one byte past the limit. Throws the error stops of a text file that
// cannot be read.
bool ReadWhole(const std::string& path, std::string& text) {
  struct stat status {};
  FileDescriptor file;
  if (stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
    // Opening a named pipe does not wait for its writer; reading does, a
    // signal aside.
    file = FileDescriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) throw ErrorStopFromErrno(errno, "while reading " + path);
    if (fstat(file.get(), &status) != 0) throw ErrorStopFromErrno(errno, "while reading " + path);
  } else {
    file = OpenTextFileAt(path, path);
    if (fstat(file.get(), &status) != 0) throw ErrorStopFromErrno(errno, "while reading " + path);
    if (static_cast<std::uint64_t>(status.st_size) > kMaxWordListBytes) return false;
  }
  const bool pipe = S_ISFIFO(status.st_mode);
  std::size_t done = 0;
  while (done <= kMaxWordListBytes) {
    // A pipe is read when it has something or has ended: the wait, for its
    // writer too, ends with a signal.
    if (pipe) AwaitInput(file.get(), path);
    text.resize(std::min<std::size_t>(done + kWordListPiece, kMaxWordListBytes + 1));
    const ssize_t count = read(file.get(), text.data() + done, text.size() - done);
    if (count < 0 && (errno == EINTR || (errno == EAGAIN && pipe))) {
      EndIfSignalled();
      continue;
    }
    if (count < 0) throw ErrorStopFromErrno(errno, "while reading " + path);
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
    EndIfSignalled();
  }
  text.resize(done);
  return done <= kMaxWordListBytes;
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
      // The blank added after each line keeps its last word from joining the first word of the
      // next.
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
    // In pieces, each followed by a look for a signal: a long list is read
    // to its end only when no one asked the program to end.
    for (std::size_t at = 0; at < text.size(); at += kWordListPiece) {
      check.Feed(text.substr(at, kWordListPiece));
      EndIfSignalled();
    }
    encoding = check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kCp437;
  }
  LeftOutReport not_told;
  TextPreparer preparer(PreparationRules{alphabet, *encoding}, not_told);
  std::vector<std::string> words;
  std::string prepared;
  // Each piece's whole words are taken at once; the word it may cut short
  // waits for the next.
  for (std::size_t at = 0; at < text.size(); at += kWordListPiece) {
    preparer.Feed(text.substr(at, kWordListPiece), prepared);
    const std::size_t blank = prepared.rfind(' ');
    if (blank != std::string::npos) {
      AddWordsOf(std::string_view(prepared).substr(0, blank), words);
      prepared.erase(0, blank + 1);
    }
    EndIfSignalled();
  }
  preparer.Finish(prepared);
  AddWordsOf(prepared, words);
  return words;
}

WordList ReadWordList(const std::string& path, Alphabet alphabet,
                      std::optional<TextEncoding> encoding) {
  std::string text;
  WordList list;
  if (!ReadWhole(path, text)) {
    list.too_long = true;
    return list;
  }
  list.words = WordsOf(text, alphabet, encoding);
  return list;
}

}  // namespace morsemid
