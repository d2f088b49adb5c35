/*
 * Sets the unit for a speed, keeping the default lengths, and tests whether every length, tones
 * included, is free of a fraction.
 */
#include "convert/timing/timing.h"

#include <cmath>

#include "convert/timing/speed_table.h"

namespace morsemid {

bool Timing::WholeUnits() const {
  for (const double length : units) {
    if (length != std::floor(length)) return false;
  }
  return true;
}

Timing StandardTiming(int wpm) {
  Timing timing;
  timing.wpm = wpm;
  timing.unit_microseconds = MicrosecondsPerUnit(wpm);
  return timing;
}

}  // namespace morsemid
