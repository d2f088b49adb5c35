#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "convert/timing/timeline.h"

namespace morsemid {

/// How long each stretch of the timeline lasts: its length in Morse units
/// at the character speed, and how long one unit is. A unit is the tempo
/// of the MIDI file (1 200 000 / WPM microseconds, the fraction dropped),
/// so that every output of the same text lasts exactly as long.
struct Timing {
  /// Words per minute of the characters themselves.
  int wpm = 8;
  /// One Morse unit in microseconds.
  std::int64_t unit_microseconds = 150'000;
  /// The length of each kind of stretch in units, indexed by Stretch. The
  /// tones and the element gap are whole units; the gaps between signs and
  /// words may be longer than the standard ones, and fractional.
  std::array<double, kStretchKinds> units{1, 3, 1, 3, 7};
  /// Where the speed ramps up along the timeline (SpeedCurve), the
  /// shortest unit it reaches; none at a steady speed, and on a ramp down.
  std::optional<std::int64_t> fastest_unit_microseconds;

  double UnitsOf(Stretch stretch) const { return units[static_cast<std::size_t>(stretch)]; }
  double SecondsOf(Stretch stretch) const {
    return UnitsOf(stretch) * static_cast<double>(unit_microseconds) / 1e6;
  }
  /// The shortest the stretch ever lasts along the timeline: what an edge
  /// or a seam in a silence must fit into.
  double ShortestSecondsOf(Stretch stretch) const {
    return UnitsOf(stretch) *
           static_cast<double>(fastest_unit_microseconds.value_or(unit_microseconds)) / 1e6;
  }
  /// True when every gap is a whole number of units (the standard rule).
  bool WholeUnits() const;
};

/// The standard rule at `wpm` words per minute: a dot 1 unit, a dash 3;
/// the gaps inside a sign, between signs and between words 1, 3 and 7.
Timing StandardTiming(int wpm);

}  // namespace morsemid
