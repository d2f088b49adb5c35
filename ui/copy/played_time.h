#pragma once

#include <string>

#include "console/screen.h"

namespace morsemid {

/// How far a text has sounded, in seconds, and how long it lasts (0 when
/// not known).
struct PlayedTime {
  double heard = 0;
  double total = 0;
  bool operator==(const PlayedTime&) const = default;
};

/// A time as minutes and seconds, "2:05"; the seconds are rounded down.
std::string MinutesAndSeconds(double seconds);

/// "0:12 / 2:00": the time heard, rounded down, and the whole, rounded up
/// (the heard time alone when the whole is not known).
std::string PlayedTimeText(const PlayedTime& time);

/// The played time at `column` of `row` and, after it to the row's end, a
/// bar of block characters as long as the share heard.
void DrawPlayedTime(Screen& screen, int row, int column, const PlayedTime& time);

}  // namespace morsemid
