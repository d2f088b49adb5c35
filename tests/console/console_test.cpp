#include "console/console.h"

#include <gtest/gtest.h>

#include "core/program_end.h"
#include "support/scripted_terminal.h"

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

// Keys typed while a long job runs: all of them are kept, in order, for
// the reads to come, and the one asked about is told; Ctrl+C ends at once.
TEST(ConsoleTest, GatherTypeAheadKeepsEveryKeyAndTellsOfTheOneAskedAbout) {
  testing::ScriptedTerminal terminal;
  Console console(terminal);
  EXPECT_FALSE(console.GatherTypeAhead(keys::kEsc));
  for (const Key key : {Key{'a', 30}, keys::kEsc, keys::kUp}) terminal.PressAhead(key);
  EXPECT_TRUE(console.GatherTypeAhead(keys::kEsc));
  EXPECT_FALSE(console.GatherTypeAhead(keys::kEsc));  // nothing new typed
  terminal.PressAhead(Key{'b', 48});
  EXPECT_FALSE(console.GatherTypeAhead(keys::kEsc));
  terminal.Press(Key{'z', 44});
  for (const Key key : {Key{'a', 30}, keys::kEsc, keys::kUp, Key{'b', 48}, Key{'z', 44}}) {
    EXPECT_EQ(console.ReadKey(), key);
  }
  terminal.PressAhead(Key{'c', 46});
  terminal.PressAhead(keys::kBreak);
  try {
    console.GatherTypeAhead(keys::kEsc);
    ADD_FAILURE() << "Ctrl+C did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 130);
  }
}

}  // namespace
}  // namespace morsemid
