#pragma once

#include "convert/timing/timing.h"

namespace morsemid {

/// Farnsworth spacing: the signs are sent at the character speed, their
/// dots, dashes and the gaps inside them as at that speed, while the gaps
/// between signs and between words are stretched so that the text as a
/// whole runs at the slower overall speed. A learner hears each sign at
/// the speed it will later be copied at and gets time to think between
/// them.
///
/// The standard word PARIS (50 units: 31 of signs, 19 of spacing) lasts
/// 60 / S seconds at the overall speed S. Of that, the signs take 31
/// character units; the rest, ta seconds, is spread over the 19 units of
/// spacing as 3/19 of it for each gap between signs and 7/19 for the gap
/// between words. The character unit is the one the file's tempo carries
/// (1 200 000 / C microseconds, the fraction dropped), not the exact 1.2 / C
/// seconds, so that "PARIS " sent N times lasts N x 60 / S seconds in the
/// file, not that plus N times the dropped fractions.
///
/// `character_wpm` is C and `overall_wpm` is S, 2 <= S <= C; anything else
/// is "Illegal function call". At S = C the spacing is the standard one,
/// exactly (3 and 7 units).
Timing FarnsworthTiming(int character_wpm, int overall_wpm);

/// The gaps of Farnsworth spacing between characters and between words, in
/// units of `unit_seconds` (the characters' unit), for the whole at
/// `overall_wpm`: the rule above for any unit, a measured one too.
struct FarnsworthGaps {
  double letter_units = 3;
  double word_units = 7;
};
FarnsworthGaps FarnsworthGapUnits(double overall_wpm, double unit_seconds);

/// The rule of Farnsworth spacing: an overall speed goes with characters at
/// `character_wpm` when it is not above them (at them, the spacing is the
/// standard one). The request's check holds every request to it.
constexpr bool OverallSpeedFits(int character_wpm, int overall_wpm) {
  return overall_wpm <= character_wpm;
}

}  // namespace morsemid
