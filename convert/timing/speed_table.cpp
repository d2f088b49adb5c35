/*
 * Converts speeds into the unit length, words per minute and label digits. Each conversion checks
 * its range first and throws outside it, which also rules out a division by zero.
 */
#include "convert/timing/speed_table.h"

#include <string>

#include "core/error_stop.h"

namespace morsemid {
namespace {

constexpr std::int64_t kMicrosecondsPerUnitAtOneWpm = 1'200'000;

// The tempo and the label take every speed the program offers anywhere.
void CheckWpm(int wpm) {
  if (!kCommandLineWpmRange.Contains(wpm)) {
    throw IllegalFunctionCall("for a speed of " + std::to_string(wpm) + " WPM");
  }
}

}  // namespace

std::int64_t MicrosecondsPerUnit(int wpm) {
  CheckWpm(wpm);
  return kMicrosecondsPerUnitAtOneWpm / wpm;
}

int WpmFromCpm(int cpm) {
  if (!kCommandLineCpmRange.Contains(cpm)) {
    throw IllegalFunctionCall("for a speed of " + std::to_string(cpm) + " CPM");
  }
  // Integer division after adding 4 rounds up: 10 CPM gives 14 / 5 = 2, 11 gives 15 / 5 = 3.
  return (cpm + 4) / 5;
}

std::array<char, 2> SpeedLabelDigits(int wpm) {
  CheckWpm(wpm);
  return {static_cast<char>('0' + wpm / 10), static_cast<char>('0' + wpm % 10)};
}

}  // namespace morsemid
