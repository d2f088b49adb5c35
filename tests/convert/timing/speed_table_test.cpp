/*
 * Checks the speed table from both directions: the tempo bytes, unit and label digits that a WPM
 * gives, and the WPM that a CPM gives. Chosen rows are compared with literal bytes, then the whole
 * command-line range with the division behind them.
 */
#include "convert/timing/speed_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/error_stop.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::TempoBytesFor;

using Tempo = std::array<std::uint8_t, 3>;

// Joins the three bytes, highest first: 09 27 C0 is 600'000, the unit at 2 WPM.
long Microseconds(const Tempo& bytes) { return (bytes[0] << 16) | (bytes[1] << 8) | bytes[2]; }

struct SpeedRow {
  int wpm;
  Tempo tempo;
  const char* digits;
};

TEST(SpeedTableTest, TempoBytesAndLabelDigitsForChosenSpeeds) {
  const SpeedRow rows[] = {
      {2, {0x09, 0x27, 0xC0}, "02"},  {4, {0x04, 0x93, 0xE0}, "04"},
      {7, {0x02, 0x9D, 0xA4}, "07"},  {8, {0x02, 0x49, 0xF0}, "08"},
      {9, {0x02, 0x08, 0xD5}, "09"},  {10, {0x01, 0xD4, 0xC0}, "10"},
      {12, {0x01, 0x86, 0xA0}, "12"}, {15, {0x01, 0x38, 0x80}, "15"},
      {19, {0x00, 0xF6, 0xB5}, "19"}, {20, {0x00, 0xEA, 0x60}, "20"},
      {21, {0x00, 0xDF, 0x36}, "21"}, {25, {0x00, 0xBB, 0x80}, "25"},
      {47, {0x00, 0x63, 0xBB}, "47"}, {60, {0x00, 0x4E, 0x20}, "60"},
  };
  for (const SpeedRow& row : rows) {
    SCOPED_TRACE(row.wpm);
    EXPECT_EQ(TempoBytesFor(row.wpm), row.tempo);
    const auto digits = SpeedLabelDigits(row.wpm);
    EXPECT_EQ(std::string(digits.begin(), digits.end()), row.digits);
  }
}

// Both the tempo bytes and MicrosecondsPerUnit must match the integer division, so the two cannot
// drift apart by a rounding.
TEST(SpeedTableTest, EveryRowIsOneUnitWithTheFractionDropped) {
  for (int wpm = kCommandLineWpmRange.lowest; wpm <= kCommandLineWpmRange.highest; ++wpm) {
    SCOPED_TRACE(wpm);
    EXPECT_EQ(Microseconds(TempoBytesFor(wpm)), 1'200'000 / wpm);
    EXPECT_EQ(MicrosecondsPerUnit(wpm), 1'200'000 / wpm);
  }
  EXPECT_EQ(Microseconds(TempoBytesFor(7)), 171428);  // not rounded up to 171429
}

// Five characters make a word and any remainder counts as a whole WPM: 95 / 5 is 19, while 96
// gives 19.2 and so 20.
TEST(SpeedTableTest, CpmIsRaisedToTheNextTableSpeed) {
  const std::pair<int, int> cases[] = {{10, 2},  {11, 3},  {15, 3},  {16, 4},  {50, 10},
                                       {94, 19}, {95, 19}, {96, 20}, {100, 20},
                                       {101, 21}, {296, 60}, {300, 60}};
  for (const auto& [cpm, wpm] : cases) {
    SCOPED_TRACE(cpm);
    EXPECT_EQ(WpmFromCpm(cpm), wpm);
  }
}

TEST(SpeedTableTest, SpeedsOutsideTheTableAreRefused) {
  EXPECT_THROW(TempoBytesFor(1), ErrorStop);
  EXPECT_THROW(TempoBytesFor(61), ErrorStop);
  EXPECT_THROW(SpeedLabelDigits(0), ErrorStop);
  EXPECT_THROW(SpeedLabelDigits(61), ErrorStop);
  // 9 CPM would round up to 2 WPM, a speed in the table, yet it must be refused: the limit applies
  // to the CPM before rounding.
  EXPECT_THROW(WpmFromCpm(9), ErrorStop);
  EXPECT_THROW(WpmFromCpm(301), ErrorStop);
}

}  // namespace
}  // namespace morsemid
