#pragma once

#include <span>
#include <string_view>

namespace morsemid {

/// A row of the Morse table: a keyed character (a Unicode code point) and
/// its elements in order, "." for a dot and "-" for a dash.
struct MorseCode {
  char32_t character;
  std::string_view elements;
};

/// The characters that are keyed: the letters A to Z, the digits and
/// ". , ? = - ' /". The blank is not among them: it is the silence between
/// words. Text preparation keeps exactly these characters.
std::span<const MorseCode> MorseTable();

/// The elements of `character`, or an empty view when it has none.
std::string_view MorseElementsFor(char32_t character);

}  // namespace morsemid
