/*
 * Turns a speed in words or characters per minute into tempo bytes, label digits or a
 * SpeedSetting; a speed out of range throws before anything is computed from it.
 */
#include "convert/speed_table.h"

#include <string>

#include "console/error_stop.h"

namespace morsemid {
namespace {

// One Morse unit at W words per minute, a word being 50 units:
// 60 000 000 / (50 x W) microseconds.
constexpr long kMicrosecondsPerUnitAtOneWpm = 1'200'000;

void CheckWpm(int wpm) {
  if (wpm < kMinWpm || wpm > kMaxWpm) {
    throw IllegalFunctionCall("for a speed of " + std::to_string(wpm) + " WPM");
  }
}

}  // namespace

std::array<std::uint8_t, 3> TempoBytesFor(int wpm) {
  CheckWpm(wpm);
  // 7 WPM gives 171428, sent as 02 9D A4; the largest value, 600000 at 2 WPM, fits the three
  // bytes.
  const long microseconds = kMicrosecondsPerUnitAtOneWpm / wpm;
  return {static_cast<std::uint8_t>(microseconds >> 16),
          static_cast<std::uint8_t>(microseconds >> 8),
          static_cast<std::uint8_t>(microseconds)};
}

int WpmFromCpm(int cpm) {
  if (cpm < kMinCpm || cpm > kMaxCpm) {
    throw IllegalFunctionCall("for a speed of " + std::to_string(cpm) + " CPM");
  }
  // 12 CPM gives 16 / 5 = 3 WPM; 10 to 100 CPM land within 2 to 20 WPM.
  return (cpm + 4) / 5;
}

std::array<char, 2> SpeedLabelDigits(int wpm) {
  CheckWpm(wpm);
  return {static_cast<char>('0' + wpm / 10), static_cast<char>('0' + wpm % 10)};
}

SpeedSetting SpeedFromWpm(int wpm) {
  CheckWpm(wpm);
  return {wpm, 5 * wpm};
}

SpeedSetting SpeedFromCpm(int cpm) { return {WpmFromCpm(cpm), cpm}; }

}  // namespace morsemid
