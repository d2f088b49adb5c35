#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morsemid {

/// Which signs are keyed: the standard 43 characters, or with --extended
/// those and the extended signs besides (national letters, more
/// punctuation, prosigns).
enum class Alphabet { kStandard, kExtended };

/// The elements of `character` (a capital, a digit or a sign) in
/// `alphabet`, or an empty view when it has no Morse code there.
std::string_view ElementsIn(Alphabet alphabet, char32_t character);

/// The length in bytes of the sign that starts at `prepared[pos]` in a
/// prepared text: 1 for a blank or an ASCII character, the length of its
/// UTF-8 sequence for any other character, the whole "<...>" for a
/// prosign.
std::size_t SignLength(std::string_view prepared, std::size_t pos);

/// The elements of one sign of a prepared text, as SignLength cuts it: a
/// character of `alphabet`, or in the extended alphabet a prosign, its
/// letters' elements run together (made in `room`, which the view then
/// shows). Empty when it has no Morse code there.
std::string_view ElementsOfSign(std::string_view sign, Alphabet alphabet, std::string& room);

}  // namespace morsemid
