#pragma once

#include <string_view>

#include "console/console.h"

namespace morsemid {

/// How a typed entry reads as a number.
enum class NumberVerdict {
  kAccepted,  // one number within -32768 to 32767
  kRedo,      // not one number: "Redo from start"
  kOverflow,  // a number outside -32768 to 32767: "Overflow"
};

/// A typed entry read as a number; `value` counts only when accepted.
struct ParsedNumber {
  NumberVerdict verdict = NumberVerdict::kRedo;
  int value = 0;

  bool operator==(const ParsedNumber&) const = default;
};

/// Reads the text of a numeric entry. Accepted are blanks
/// around one number with an optional sign, fraction and exponent (E or D:
/// "-3", ".5", "5.", "1.5E1", "2D2"), or an integer written &H (hexadecimal)
/// or &O (octal), where &H8000 to &HFFFF read as -32768 to -1. An empty
/// entry, or blanks only, is 0. A fraction rounds to the nearest integer, a
/// tie to the even one (2.5 is 2, 7.5 is 8). Past -32768 to 32767 after the
/// rounding is an overflow; anything else is to be typed again.
ParsedNumber ParseNumber(std::string_view text);

/// The longest entry ReadNumber takes, in characters.
inline constexpr int kMaxEntryLength = 255;

/// Reads an integer typed at the cursor, without a prompt. The
/// typed characters echo in the colours in force, overwriting; Backspace and
/// Delete remove a character and close the gap, Left, Right, Home and End
/// move within the entry, Esc erases it. The entry may wrap and scroll the
/// screen. Enter moves the cursor to column 1 of the row after the entry.
/// An entry that is not a number is answered with "Redo from start" (after
/// "Overflow" for one too large) and typed again at column 1 of the row
/// below. Ctrl+C shows "*Break*", waits for a key and ends the program with
/// status 130. The cursor is shown only while the entry is typed.
/// `typed` stands in the first entry already, as if typed, the cursor
/// after it (a speed kept from before); an entry typed again starts empty.
int ReadNumber(Console& console, std::string_view typed = {});

}  // namespace morsemid
