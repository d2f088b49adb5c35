#pragma once

#include <span>
#include <string>

#include "convert/morse/morse_table.h"

namespace morsemid {

/// The signs keyed with --extended besides the standard ones: the rest of
/// the ITU's international code, the common signs outside it, and the
/// national letters (Esperanto's among them), each letter as its capital.
std::span<const MorseCode> ExtendedSigns();

/// The extended signs that are ASCII punctuation, in the table's order and
/// parted by blanks, as the usage lists them.
std::string ExtendedPunctuationText();

}  // namespace morsemid
