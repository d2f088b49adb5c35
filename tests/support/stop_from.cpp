/*
 * Runs an action and hands back the ErrorStop it throws; other exceptions pass through to the
 * caller.
 */
#include "support/stop_from.h"

#include <gtest/gtest.h>

namespace morsemid::testing {

ErrorStop StopFrom(const std::function<void()>& action) {
  try {
    action();
  } catch (const ErrorStop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no error stop";
  return ErrorStop("", "");
}

}  // namespace morsemid::testing
