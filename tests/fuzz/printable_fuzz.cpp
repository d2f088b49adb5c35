// The escapes of every printed line, fed any bytes: what comes out reads
// back as exactly the bytes that went in; what it shows raw is valid UTF-8
// with no control, format, private-use, unassigned, default-ignorable or
// separator character, and a combining mark only on a letter, a digit or
// a character beyond ASCII that is shown itself. Without UTF-8 it is plain
// printable ASCII. The left-out report of the same characters shows none of
// them raw either.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/morse/left_out_report.h"
#include "core/printable.h"
#include "core/unsafe_characters.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using morsemid::IsCombiningMark;
using morsemid::IsUnsafeCharacter;

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::optional<std::uint32_t> Hex(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char digit : digits) {
    const int v = HexValue(digit);
    if (v < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(v);
  }
  return value;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// One raw UTF-8 character at `text[pos]`: its code point and length, or
// nothing when the bytes there are not valid UTF-8.
std::optional<std::pair<char32_t, std::size_t>> Character(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || text.size() - pos < length) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return std::pair{c, length};
}

bool IsAsciiLetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads `shown` back into bytes, checking each raw character on the way.
std::string ReadBack(std::string_view shown, bool utf8) {
  std::string bytes;
  bool after_base = false;
  std::size_t pos = 0;
  while (pos < shown.size()) {
    if (shown[pos] == '\\') {
      FUZZ_CHECK(pos + 1 < shown.size());
      const char kind = shown[pos + 1];
      const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
      if (kind == 'e' || kind == '\\') {
        bytes.push_back(kind == 'e' ? '\x1b' : '\\');
        pos += 2;
      } else {
        FUZZ_CHECK(digits > 0 && shown.size() - pos - 2 >= digits);
        const auto value = Hex(shown.substr(pos + 2, digits));
        FUZZ_CHECK(value.has_value());
        if (kind == 'x') {
          bytes.push_back(static_cast<char>(*value));
        } else {
          // Only what had to be escaped is.
          FUZZ_CHECK(IsUnsafeCharacter(*value) || IsCombiningMark(*value));
          AppendUtf8(*value, bytes);
        }
        pos += 2 + digits;
      }
      after_base = false;
      continue;
    }
    const auto character = Character(shown, pos);
    FUZZ_CHECK(character.has_value());
    const auto [c, length] = *character;
    FUZZ_CHECK(utf8 || c < 0x80);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    FUZZ_CHECK(!IsUnsafeCharacter(c));
    FUZZ_CHECK(!IsCombiningMark(c) || after_base);
    after_base = c >= 0x80 || IsAsciiLetterOrDigit(c);
    bytes.append(shown.substr(pos, length));
    pos += length;
  }
  return bytes;
}

// No unsafe character and no mark on nothing anywhere in a line.
void CheckShownRaw(std::string_view line) {
  bool after_base = false;
  for (std::size_t pos = 0; pos < line.size();) {
    const auto character = Character(line, pos);
    FUZZ_CHECK(character.has_value());
    const auto [c, length] = *character;
    FUZZ_CHECK(!IsUnsafeCharacter(c));
    FUZZ_CHECK(!IsCombiningMark(c) || after_base);
    after_base = c >= 0x80 || IsAsciiLetterOrDigit(c);
    pos += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const bool utf8 : {true, false}) {
    FUZZ_CHECK(ReadBack(morsemid::Printable(input, utf8), utf8) == input);
  }
  // The same bytes as the characters of a text left out.
  morsemid::LeftOutReport report;
  for (std::size_t pos = 0; pos < input.size();) {
    const auto character = Character(input, pos);
    if (!character) {
      report.Count(0xDC00 + static_cast<std::uint8_t>(input[pos]));
      ++pos;
      continue;
    }
    report.Count(character->first);
    pos += character->second;
  }
  CheckShownRaw(report.Message(true));
  return 0;
}
