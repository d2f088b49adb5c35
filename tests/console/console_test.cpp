#include "console/console.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

// A pause of n seconds lasts 18 x n + (n + 2) div 5 ticks of the 18.2 Hz
// PC timer.
TEST(ConsoleTest, PauseLengthCountsTimerTicks) {
  const std::pair<int, long> cases[] = {
      {0, 0}, {1, 989}, {2, 1978}, {3, 3021}, {5, 5000}, {8, 8021}, {10, 10000}};
  for (const auto& [seconds, milliseconds] : cases) {
    EXPECT_EQ(Console::PauseLength(seconds).count(), milliseconds) << seconds << " s";
  }
}

}  // namespace
}  // namespace morsemid
