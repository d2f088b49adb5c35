#pragma once

#include <string>

namespace morsemid::testing {

/// Whether the tests run in continuous integration (CI=true), where every
/// test must run: what cannot run there is a failure, not a skip.
bool UnderCi();

}  // namespace morsemid::testing

/// Ends the test that cannot run here for the reason `why`: skipped, or
/// failed under CI=true. Only in a test's body (it returns from it).
#define MORSEMID_CANNOT_RUN_HERE(why)                                \
  do {                                                               \
    const std::string cannot_run_reason = (why);                     \
    if (::morsemid::testing::UnderCi()) FAIL() << cannot_run_reason; \
    GTEST_SKIP() << cannot_run_reason;                               \
  } while (false)
