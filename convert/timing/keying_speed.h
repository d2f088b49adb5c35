#pragma once

#include <optional>
#include <string>

#include "convert/timing/speed_curve.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// How fast and with what spacing a text is keyed: the character speed,
/// and optionally a slower overall speed (Farnsworth spacing) and extra
/// units of silence between words.
struct KeyingSpeed {
  /// Words per minute of the characters themselves.
  int wpm = 8;
  /// The overall speed with Farnsworth spacing (2 to wpm); none keys at
  /// the character speed throughout, and so does the character speed
  /// itself.
  std::optional<int> farnsworth_wpm;
  /// Extra units of silence between words (0 to 40), at the character
  /// speed.
  int extra_word_units = 0;
  /// A speed that changes along the text (--ramp, --ramp-step), or none
  /// (a speed given without it is steady).
  std::optional<SpeedRamp> ramp = std::nullopt;
};

/// The timing the choice gives: the standard one at `speed.wpm`, with
/// Farnsworth spacing and extra word space applied when asked for.
Timing TimingFor(const KeyingSpeed& speed);

/// The text of the file's label, what it was made with, between a blank
/// and a bracket on each side. Speeds are two digits, as on the speed box:
/// " [12 WPM] " for the standard spacing (today's label, byte for byte),
/// " [25 WPM, Farnsworth 15] ", " [25 WPM, word space +4] " and
/// " [25 WPM, Farnsworth 15, word space +4] "; a ramp follows:
/// " [20 WPM, ramp to 30] ", " [20 WPM, ramp +2 every 1 min] ".
std::string SpeedLabel(const KeyingSpeed& speed);

/// The same in plain numbers, for a line or a tag a person reads: "8 WPM",
/// "25 WPM, Farnsworth 15, word space +4", "20 WPM, ramp to 30".
std::string SpeedSummary(const KeyingSpeed& speed);

}  // namespace morsemid
