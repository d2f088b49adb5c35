/*
 * True only when CI is exactly "true"; unset or "1" gives false.
 */
#include "support/cannot_run.h"

#include <cstdlib>
#include <string_view>

namespace morsemid::testing {

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace morsemid::testing
