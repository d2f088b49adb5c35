#pragma once

#include <span>
#include <string_view>

namespace morsemid {

/// A sign of the extended alphabet: a Unicode code point and its elements
/// in order, "." for a dot and "-" for a dash.
struct ExtendedSign {
  char32_t character;
  std::string_view elements;
};

/// The signs keyed with --extended besides the standard ones: the rest of
/// the ITU's international code (: ( ) " + @ É), the common signs outside
/// it (! & ; $ _), and the national letters (À Å Ä Æ Ç È Ð Ñ Ö Ø Ü ß Þ and
/// Esperanto's Ĝ Ĥ Ĵ Ŝ), each letter as its capital.
std::span<const ExtendedSign> ExtendedSigns();

}  // namespace morsemid
