// The reader of a terminal's keys in the kitty keyboard protocol, any byte
// stream in, cut into reads anywhere: the same keys whatever the cuts,
// never more than one a sequence's introducer, every event one the
// protocol has.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/decode/kitty_keyboard.h"
#include "tests/fuzz/fuzz_check.h"

// The first byte says where the reads end: after every n-th byte of the
// rest, n from 1 to 16 (0: one read of it all).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t every = data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  morsemid::KittyReader whole;
  const std::vector<morsemid::KittyInput> at_once = whole.Feed(bytes);
  morsemid::KittyReader pieces;
  std::vector<morsemid::KittyInput> cut;
  const std::size_t step = every == 0 ? bytes.size() + 1 : every;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    for (const auto& input : pieces.Feed(bytes.substr(at, step))) cut.push_back(input);
  }
  FUZZ_CHECK(cut == at_once);
  std::size_t introducers = 0;
  for (const char c : bytes) introducers += c == '\x1b' ? 1 : 0;
  FUZZ_CHECK(at_once.size() <= introducers);
  for (const auto& input : at_once) {
    const int event = static_cast<int>(input.event);
    FUZZ_CHECK(event >= 1 && event <= 3);
  }
  return 0;
}
