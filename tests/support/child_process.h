#pragma once

#include <functional>

namespace morsemid::testing {

/// Runs `action` in a child process and gives its exit status (128 + the
/// signal when a signal ended it; 98 when it threw): for limits, signals
/// and handlers that belong to the whole process and must not touch the
/// test program itself.
int StatusOfChild(const std::function<int()>& action);

}  // namespace morsemid::testing
