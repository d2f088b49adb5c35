// The numeric entry's reading of what was typed: any text gives a number
// within -32768 to 32767, "Redo from start" or "Overflow", never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_entry.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The entry holds at most 255 characters; the reading must cope with
  // more all the same.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const morsemid::ParsedNumber parsed = morsemid::ParseNumber(text);
  using morsemid::NumberVerdict;
  FUZZ_CHECK(parsed.verdict == NumberVerdict::kAccepted || parsed.verdict == NumberVerdict::kRedo ||
             parsed.verdict == NumberVerdict::kOverflow);
  if (parsed.verdict == NumberVerdict::kAccepted) {
    FUZZ_CHECK(parsed.value >= -32768 && parsed.value <= 32767);
  } else {
    FUZZ_CHECK(parsed.value == 0);
  }
  // Blanks around the entry change nothing.
  FUZZ_CHECK(morsemid::ParseNumber(" " + std::string(text) + "  ") == parsed);
  // Plain digits, up to four of them, are that number.
  if (size >= 1 && size <= 4 && text.find_first_not_of("0123456789") == std::string_view::npos) {
    FUZZ_CHECK(parsed.verdict == NumberVerdict::kAccepted);
    FUZZ_CHECK(parsed.value == std::stoi(std::string(text)));
  }
  return 0;
}
