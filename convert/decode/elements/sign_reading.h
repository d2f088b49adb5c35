#pragma once

#include <string>
#include <string_view>

namespace morsemid {

/// What a received sign reads as, in UTF-8: the character of the Morse
/// table whose elements (". -") they are, else one of the extended signs,
/// else a prosign between angle brackets ("<SK>"), else "*" (no sign).
std::string ReadSign(std::string_view elements);

/// The text that stands for a sign nothing reads.
inline constexpr std::string_view kUnreadSign = "*";

}  // namespace morsemid
