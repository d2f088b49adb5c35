#pragma once

#include <functional>

#include "core/error_stop.h"

namespace morsemid::testing {

/// The error stop that `action` ends in; a test failure (and an empty stop)
/// when it ends without one.
ErrorStop StopFrom(const std::function<void()>& action);

}  // namespace morsemid::testing
