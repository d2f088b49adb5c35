#pragma once

#include <string>
#include <string_view>

namespace morsemid::testing {

/// Bytes from hexadecimal pairs separated by blanks: "85 50 90" gives the
/// three bytes 0x85, 0x50, 0x90.
std::string Hex(std::string_view pairs);

}  // namespace morsemid::testing
