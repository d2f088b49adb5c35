#pragma once

#include <string>
#include <string_view>

namespace morsemid {

/// The case of the letters A-Z and a-z, whatever the locale: names of
/// files, extensions and formats, and the signs of the Morse table, are
/// compared and written in ASCII. Any other character stays as it is.
template <typename Character>
constexpr Character AsciiUpper(Character c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Character>(c - 'a' + 'A') : c;
}

template <typename Character>
constexpr Character AsciiLower(Character c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Character>(c - 'A' + 'a') : c;
}

/// `text` with its ASCII letters made capitals, or small letters.
std::string AsciiUppercase(std::string_view text);
std::string AsciiLowercase(std::string_view text);

/// Whether `a` and `b` are the same but for the case of ASCII letters.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace morsemid
