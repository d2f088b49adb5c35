/*
 * Feeds timed lever presses and releases to an IambicKeyer and checks the key moves it sends to a
 * sink. Notation collects those moves and draws them as a string, one character a unit, to compare
 * with the expected keying. Paddle takes the lever events in order of time, and Advance then moves
 * the clock on so that elements still due are sent.
 */
#include "convert/decode/keying/iambic_keyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morsemid {
namespace {

// The key's moves as a notation, one character a unit from the first
// move: '=' down, '_' up.
class Notation : public KeyEventSink {
 public:
  void Key(const KeyEvent& event) override { events.push_back(event); }
  void Finish() override {}
  // Takes the events in pairs, down then up, padding with '_' to the first and '=' to the second.
  // Moves at 0, 1, 2 and 5 units give "=_===". The moves must alternate and start with a down; a
  // last down without its up is not drawn.
  std::string Text(double unit) const {
    std::string text;
    for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
      // Adding a half before the cast rounds to the nearest unit; plain truncation would turn
      // 2.9999 into 2.
      const auto at = [&](const KeyEvent& e) { return static_cast<std::size_t>((e.seconds - events[0].seconds) / unit + 0.5); };
      text.resize(at(events[i]), '_');
      text.resize(at(events[i + 1]), '=');
    }
    return text;
  }
  std::vector<KeyEvent> events;
};

struct KeyerCase {
  const char* name;
  std::vector<PaddleEvent> levers;  // in units
  std::string keyed;
};

class IambicKeyerTest : public ::testing::TestWithParam<KeyerCase> {};

TEST_P(IambicKeyerTest, KeysModeB) {
  const KeyerCase& c = GetParam();
  constexpr double kUnit = 0.06;
  IambicKeyer keyer(kUnit);
  Notation keyed;
  // A copy, because its time is scaled from units to seconds before the keyer sees it.
  for (PaddleEvent lever : c.levers) {
    lever.seconds *= kUnit;
    keyer.Paddle(lever, keyed);
  }
  // Far beyond the last lever event of any case, so every element still owed is sent and the keyer
  // must then have no next move.
  keyer.Advance(100, keyed);
  EXPECT_EQ(keyed.Text(kUnit), c.keyed) << c.name;
  EXPECT_FALSE(keyer.next_move()) << c.name;
  // Text relies on strict alternation, so a repeated down or up is looked for separately.
  for (std::size_t i = 1; i < keyed.events.size(); ++i) {
    EXPECT_NE(keyed.events[i].down, keyed.events[i - 1].down) << c.name << ": the key moves twice the same way";
  }
}

constexpr bool kDah = true;
constexpr bool kDit = false;

// In the first squeezed case the dit lasts from 0 to 1 and the dah from 2 to 5. Both levers are up
// by 2.6, yet another dit follows from 6 to 7.
INSTANTIATE_TEST_SUITE_P(
    Levers, IambicKeyerTest,
    ::testing::Values(
        KeyerCase{"a dit tapped", {{0, kDit, true}, {0.3, kDit, false}}, "="},
        KeyerCase{"a dah tapped", {{0, kDah, true}, {0.5, kDah, false}}, "==="},
        KeyerCase{"the dit lever held: dots with one-unit gaps",
                  {{0, kDit, true}, {4.5, kDit, false}}, "=_=_="},
        KeyerCase{"the dah lever held through its third dash", {{0, kDah, true}, {8.5, kDah, false}},
                  "===_===_==="},
        KeyerCase{"squeezed dit first, both let go in the first dah: mode B adds a dit",
                  {{0, kDit, true}, {0.2, kDah, true}, {2.5, kDit, false}, {2.6, kDah, false}}, "=_===_="},
        KeyerCase{"squeezed dah first, let go in the first dit: mode B adds a dah",
                  {{0, kDah, true}, {0.5, kDit, true}, {4.5, kDah, false}, {4.6, kDit, false}},
                  "===_=_==="},
        KeyerCase{"the dah lever tapped while a dit sounds: remembered, sent after it",
                  {{0, kDit, true}, {0.3, kDah, true}, {0.6, kDah, false}, {0.8, kDit, false}}, "=_==="},
        KeyerCase{"the dah lever pressed in the gap after a dit: the next element",
                  {{0, kDit, true}, {0.8, kDit, false}, {1.5, kDah, true}, {1.7, kDah, false}}, "=_==="},
        KeyerCase{"C squeezed: dah first, let go in the fourth element",
                  {{0, kDah, true}, {0.1, kDit, true}, {9.5, kDah, false}, {9.6, kDit, false}},
                  "===_=_===_="},
        KeyerCase{"a pause longer than a gap: a fresh start",
                  {{0, kDit, true}, {0.5, kDit, false}, {5, kDah, true}, {5.5, kDah, false}}, "=____==="}),
    [](const ::testing::TestParamInfo<KeyerCase>& row) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so the other characters of the
      // sentence are replaced. The cast matters because isalnum is undefined for negative values.
      for (const char c : std::string(row.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(IambicKeyerTest, MovesTheKeyOnlyWhenTimeHasCome) {
  IambicKeyer keyer(0.1);
  Notation keyed;
  keyer.Paddle({1.0, kDah, true}, keyed);
  ASSERT_EQ(keyed.events.size(), 1u);
  EXPECT_TRUE(keyed.events[0].down);
  EXPECT_DOUBLE_EQ(*keyer.next_move(), 1.3);
  keyer.Advance(1.29, keyed);
  EXPECT_EQ(keyed.events.size(), 1u);
  keyer.Advance(1.3, keyed);
  ASSERT_EQ(keyed.events.size(), 2u);
  EXPECT_FALSE(keyed.events[1].down);
  EXPECT_DOUBLE_EQ(keyed.events[1].seconds, 1.3);
}

}  // namespace
}  // namespace morsemid
