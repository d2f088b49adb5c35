#include "convert/timing/farnsworth_timing.h"

#include <string>

#include "core/error_stop.h"

namespace morsemid {
namespace {

// PARIS: its signs with the gaps inside them, and its spacing (four gaps
// of 3 between signs and one of 7 after the word).
constexpr double kSignUnitsInParis = 31;
constexpr double kSpacingUnitsInParis = 19;
constexpr double kLetterGapShare = 3;
constexpr double kWordGapShare = 7;

}  // namespace

FarnsworthGaps FarnsworthGapUnits(double overall_wpm, double unit_seconds) {
  // The seconds of spacing in one PARIS at the overall speed: 60 / S less
  // the 31 units that its signs take at the character speed.
  const double spacing_units = (60.0 / overall_wpm - kSignUnitsInParis * unit_seconds) / unit_seconds;
  return {kLetterGapShare * spacing_units / kSpacingUnitsInParis, kWordGapShare * spacing_units / kSpacingUnitsInParis};
}

Timing FarnsworthTiming(int character_wpm, int overall_wpm) {
  if (overall_wpm < 2 || !OverallSpeedFits(character_wpm, overall_wpm)) {
    throw IllegalFunctionCall("for Farnsworth spacing at " + std::to_string(overall_wpm) +
                              " WPM with characters at " + std::to_string(character_wpm));
  }
  Timing timing = StandardTiming(character_wpm);
  if (overall_wpm == character_wpm) return timing;  // the standard 3 and 7 units

  const FarnsworthGaps gaps =
      FarnsworthGapUnits(overall_wpm, static_cast<double>(timing.unit_microseconds) / 1e6);
  timing.units[static_cast<std::size_t>(Stretch::kLetterGap)] = gaps.letter_units;
  timing.units[static_cast<std::size_t>(Stretch::kWordGap)] = gaps.word_units;
  return timing;
}

}  // namespace morsemid
