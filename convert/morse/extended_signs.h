#pragma once

#include <span>

#include "convert/morse/morse_table.h"

namespace morsemid {

/// The signs keyed with --extended besides the standard ones: the rest of
/// the ITU's international code (: ( ) " + @ É), the common signs outside
/// it (! & ; $ _), and the national letters (À Å Ä Æ Ç È Ð Ñ Ö Ø Ü ß Þ and
/// Esperanto's Ĝ Ĥ Ĵ Ŝ), each letter as its capital.
std::span<const MorseCode> ExtendedSigns();

}  // namespace morsemid
