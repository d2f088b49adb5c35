/*
 * Parses hexadecimal numbers from a stream, stopping at its end or at the first that does not
 * parse.
 */
#include "support/hex.h"

#include <sstream>

namespace morsemid::testing {

std::string Hex(std::string_view pairs) {
  std::istringstream in{std::string(pairs)};
  std::string bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

}  // namespace morsemid::testing
