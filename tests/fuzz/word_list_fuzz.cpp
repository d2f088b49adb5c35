// A word list of any bytes, in either alphabet, read from its file: the
// words are those of the whole text prepared at once and parted at its
// blanks, none is empty, holds a blank or starts or ends with the
// punctuation that is trimmed, and every one can be keyed.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_listener.h"
#include "convert/lessons/common_words.h"
#include "convert/morse/left_out_report.h"
#include "convert/morse/morse_keying.h"
#include "convert/text/text_encoding.h"
#include "convert/text/text_preparer.h"
#include "convert/timing/timeline.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

class NoWriter : public morsemid::TimelineWriter {
 public:
  void Write(std::span<const morsemid::Stretch>) override {}
};

constexpr std::string_view kTrimmed = ".,?!;:\"'()/=-+";

std::vector<std::string> WordsOfWhole(std::string_view prepared) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at <= prepared.size()) {
    std::size_t end = prepared.find(' ', at);
    if (end == std::string_view::npos) end = prepared.size();
    std::string_view word = prepared.substr(at, end - at);
    while (!word.empty() && kTrimmed.find(word.front()) != std::string_view::npos) word.remove_prefix(1);
    while (!word.empty() && kTrimmed.find(word.back()) != std::string_view::npos) word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
    at = end + 1;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morsemid;
  if (size < 1) return 0;
  const Alphabet alphabet = (data[0] & 1) != 0 ? Alphabet::kExtended : Alphabet::kStandard;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  // The list as a file with no name, read through its path.
  const int fd = memfd_create("word-list", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
  const WordList list = ReadWordList("/proc/self/fd/" + std::to_string(fd), alphabet, std::nullopt);
  close(fd);
  FUZZ_CHECK(!list.too_long);

  Utf8Check check;
  check.Feed(text);
  LeftOutReport not_told;
  const std::string whole = PrepareText(
      text, PreparationRules{alphabet, check.Valid() ? TextEncoding::kUtf8 : TextEncoding::kCp437},
      not_told);
  FUZZ_CHECK(list.words == WordsOfWhole(whole));

  NoWriter writer;
  ConversionListener nobody;
  for (const std::string& word : list.words) {
    FUZZ_CHECK(!word.empty() && word.find(' ') == std::string::npos);
    FUZZ_CHECK(kTrimmed.find(word.front()) == std::string_view::npos);
    FUZZ_CHECK(kTrimmed.find(word.back()) == std::string_view::npos);
    KeyText(word, writer, nobody, alphabet);  // throws (and fails) on a sign without code
  }
  return 0;
}
