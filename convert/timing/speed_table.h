#pragma once

#include <array>
#include <cstdint>

namespace morsemid {

/// The speeds accepted in one unit, both ends included.
struct SpeedRange {
  int lowest = 0;
  int highest = 0;

  constexpr bool Contains(int speed) const { return speed >= lowest && speed <= highest; }
};

/// The speeds the speed box on the screen accepts: 2 to 20 words per
/// minute, 10 to 100 characters per minute.
inline constexpr SpeedRange kScreenWpmRange{2, 20};
inline constexpr SpeedRange kScreenCpmRange{10, 100};

/// The speeds `--wpm` and `--cpm` accept: 2 to 60 words per minute, 10 to
/// 300 characters per minute. They reach past the speed box, and every
/// speed of the program lies within them.
inline constexpr SpeedRange kCommandLineWpmRange{2, 60};
inline constexpr SpeedRange kCommandLineCpmRange{10, 300};

/// One Morse unit in microseconds at `wpm` words per minute, a word being
/// 50 units: 1 200 000 / WPM with the fraction dropped. It is the MIDI
/// file's tempo, and the unit of every other output too.
std::int64_t MicrosecondsPerUnit(int wpm);


/// WPM for a speed in characters per minute: CPM raised to the next
/// multiple of 5, divided by 5, so a speed is never played slower than
/// asked.
int WpmFromCpm(int cpm);

/// The two digits of the speed label, tens first: "02" to "60".
std::array<char, 2> SpeedLabelDigits(int wpm);

}  // namespace morsemid
