#pragma once

#include <array>
#include <cstdint>

namespace morsemid {

/// The speed as the user chose it: words per minute (2 to 20) and
/// characters per minute. Only WPM reaches the file.
struct SpeedSetting {
  int wpm = 8;
  int cpm = 40;
};

inline constexpr int kMinWpm = 2;
inline constexpr int kMaxWpm = 20;
inline constexpr int kMinCpm = 10;
inline constexpr int kMaxCpm = 100;

/// The three tempo bytes for a speed in words per minute (2 to 20): the
/// microseconds of one Morse unit, 1 200 000 / WPM with the fraction
/// dropped, most significant byte first, as the MIDI tempo event carries
/// them.
std::array<std::uint8_t, 3> TempoBytesFor(int wpm);

/// WPM for a speed in characters per minute (10 to 100): CPM raised to the
/// next multiple of 5, divided by 5, so a speed is never played slower than
/// asked.
int WpmFromCpm(int cpm);

/// The two digits of the speed label, tens first: "02" to "20".
std::array<char, 2> SpeedLabelDigits(int wpm);

/// The setting for a speed entered in words per minute: CPM is 5 x WPM.
SpeedSetting SpeedFromWpm(int wpm);
/// The setting for a speed entered in characters per minute.
SpeedSetting SpeedFromCpm(int cpm);

}  // namespace morsemid
