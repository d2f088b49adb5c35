/*
 * Turns a character code into a key press by taking the few named control keys first, then
 * searching a keyboard table for the scan code of the rest.
 */
#include "console/key.h"

#include <array>
#include <string_view>

namespace morsemid {
namespace {

// Rows of the US PC keyboard, from scan code `first` on, unshifted and shifted.
struct KeyRow {
  std::uint8_t first;
  std::string_view plain;
  std::string_view shifted;
};

// A character's index in its string plus `first` is its scan code, so both strings must keep the
// physical key order.
constexpr std::array<KeyRow, 5> kKeyRows = {{
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", " "},
}};

std::uint8_t ScanCodeOfPrintable(char character) {
  for (const KeyRow& row : kKeyRows) {
    for (const std::string_view keys : {row.plain, row.shifted}) {
      const auto at = keys.find(character);
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
    }
  }
  return 0;
}

}  // namespace

Key KeyForCharacter(std::uint8_t character) {
  switch (character) {
    case 8:
      return keys::kBackspace;
    case 9:
      return keys::kTab;
    case 13:
      return keys::kEnter;
    case 27:
      return keys::kEsc;
    default:
      break;
  }
  // Byte 3 looks up 'c', index 3 in the row from 43, giving scan code 46 as in keys::kBreak.
  if (character >= 1 && character <= 26) {
    // Ctrl+letter gives the letter's position in the alphabet.
    return Key{character, ScanCodeOfPrintable(static_cast<char>('a' + character - 1))};
  }
  if (character >= 32 && character < 127) {
    return Key{character, ScanCodeOfPrintable(static_cast<char>(character))};
  }
  // Reached by 0, 28 to 31, and 127 upwards.
  return Key{character, 0};
}

}  // namespace morsemid
