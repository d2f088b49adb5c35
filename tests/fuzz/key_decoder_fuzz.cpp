// The key decoder, any byte stream in, with pauses anywhere: only keys the
// keyboard has come out, never more keys than bytes, and after a pause
// nothing is left unfinished.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "core/code_page.h"
#include "console/key.h"
#include "console/key_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using morsemid::Key;

// Every key the decoder may give: the characters of the keyboard with their
// scan codes, the cursor, editing and function keys, Shift+Tab, and the
// upper half of code page 437 (typed as UTF-8) with scan code 0.
const std::set<std::pair<int, int>>& KnownKeys() {
  static const auto* known = [] {
    auto* keys = new std::set<std::pair<int, int>>();
    const auto add = [keys](Key key) { keys->insert({key.character, key.scan_code}); };
    for (int c = 1; c < 127; ++c) {
      if (c < 28 || c > 31) add(morsemid::KeyForCharacter(static_cast<std::uint8_t>(c)));
    }
    for (const Key key : {Key{28, 43}, Key{29, 27}, Key{30, 7}, Key{31, 12}}) add(key);
    namespace k = morsemid::keys;
    for (const Key key : {k::kUp, k::kDown, k::kLeft, k::kRight, k::kHome, k::kEnd, k::kPageUp,
                          k::kPageDown, k::kInsert, k::kDelete, Key{0, morsemid::scan::kTab}}) {
      add(key);
    }
    for (int f = 59; f <= 68; ++f) add(Key{0, static_cast<std::uint8_t>(f)});
    for (int byte = 0x80; byte <= 0xFF; ++byte) add(Key{static_cast<std::uint8_t>(byte), 0});
    return keys;
  }();
  return *known;
}

}  // namespace

// The first byte says where the pauses fall: after every n-th byte of the
// rest, n from 1 to 16 (0 for none but the last).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t every = data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  morsemid::KeyDecoder decoder;
  std::size_t keys = 0;
  const auto take_all = [&] {
    while (const auto key = decoder.Take()) {
      FUZZ_CHECK(KnownKeys().count({key->character, key->scan_code}) == 1);
      ++keys;
    }
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    decoder.Feed(static_cast<std::uint8_t>(bytes[i]));
    take_all();
    FUZZ_CHECK(keys <= i + 1);
    if (every != 0 && (i + 1) % every == 0) {
      decoder.TimePassed();
      FUZZ_CHECK(!decoder.Unfinished());
      take_all();
      FUZZ_CHECK(keys <= i + 1);
    }
  }
  decoder.TimePassed();
  FUZZ_CHECK(!decoder.Unfinished());
  take_all();
  FUZZ_CHECK(keys <= bytes.size());
  return 0;
}
