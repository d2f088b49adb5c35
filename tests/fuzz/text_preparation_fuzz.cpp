// Text preparation, any bytes in: what comes out is what is keyed, only
// characters of the Morse table or a blank, never two blanks in a row, and
// exactly the input's keyable characters in their order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/morse/morse_table.h"
#include "convert/text/text_preparation.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool HasCode(char character) {
  return !morsemid::MorseElementsFor(static_cast<unsigned char>(character)).empty();
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const morsemid::PreparedText prepared = morsemid::PrepareText(raw);

  std::string keyed;  // the prepared text without its blanks
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const char c = prepared[i];
    FUZZ_CHECK(c == ' ' || HasCode(c));
    FUZZ_CHECK(!(c == ' ' && i > 0 && prepared[i - 1] == ' '));
    if (c != ' ') keyed.push_back(c);
  }
  // Every character with a code survives, upper-cased, in order; nothing
  // else does.
  std::string expected;
  for (const char c : raw) {
    if (HasCode(UpperCase(c))) expected.push_back(UpperCase(c));
  }
  FUZZ_CHECK(keyed == expected);
  // A blank stands only where the input had a blank, a tab or a line end.
  if (raw.find_first_of(" \t\r\n") == std::string_view::npos) {
    FUZZ_CHECK(prepared.find(' ') == std::string::npos);
  }
  FUZZ_CHECK(prepared.size() <= raw.size());
  return 0;
}
