#pragma once

#include "app/sources/text_sources.h"

namespace morsemid {

/// A source of the tests' own: --pangram keys kPangram, without a screen.
inline constexpr const char* kPangram = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
const TextSourceRow& PangramSource();

}  // namespace morsemid
