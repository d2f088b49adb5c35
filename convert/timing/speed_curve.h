#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// A speed that changes along the text: either a ramp from the character
/// speed at the first sign to `to_wpm` at the last, or a step of
/// `step_wpm` (negative: slower) every `step_minutes` of keying.
struct SpeedRamp {
  std::optional<int> to_wpm;
  int step_wpm = 0;
  double step_minutes = 0;

  bool operator==(const SpeedRamp&) const = default;
};

/// The limits of --ramp-step: a step of -10 to 10 WPM every 0.5 to 60
/// minutes.
inline constexpr int kMostRampStepWpm = 10;
inline constexpr double kFewestRampStepMinutes = 0.5;
inline constexpr double kMostRampStepMinutes = 60;

/// The speed of each sign along a ramp. The character speed changes sign
/// by sign: each sign (its elements and the gaps inside it) and the gap
/// after it are keyed at the unit asked for where the sign starts. The
/// stretches keep their lengths in units, so Farnsworth spacing and extra
/// word space ramp in proportion; only the unit changes. Every unit is
/// whole microseconds, as a steady speed's is, so that each output times
/// the same timeline alike.
///
/// A ramp to a speed runs smoothly in time: the speed grows (or falls)
/// evenly from the first sign's start to the last sign's, which needs the
/// whole timeline counted first. In units u laid from the first sign's
/// start, of U up to the last sign's, that is a speed of
/// sqrt(a^2 + (b^2 - a^2) u / U) from a to b. Steps change the speed at
/// the first sign that starts after each step's time has passed, and stop
/// at the speeds the program offers (2 and 60 WPM).
class SpeedCurve {
 public:
  /// The curve of `ramp` from the speed of `start`. `key` lays the whole
  /// timeline down into the writer it is given, at the curve it is given
  /// (nothing: a steady speed): it is keyed once first, to find where the
  /// signs lie and how fast the steps lead.
  using KeyOnce = std::function<void(TimelineWriter& into, const SpeedCurve* curve)>;
  static SpeedCurve Surveyed(const Timing& start, const SpeedRamp& ramp, const KeyOnce& key);

  /// The unit, in microseconds, of a sign that starts `units` into the
  /// timeline (counted in units, as the Timing gives them), `microseconds`
  /// after its start.
  std::int64_t UnitAt(double units, double microseconds) const;

  /// The timing at the start, with the shortest unit the curve reaches.
  const Timing& timing() const { return timing_; }

 private:
  SpeedCurve(const Timing& start, const SpeedRamp& ramp) : timing_(start), ramp_(ramp) {}

  Timing timing_;
  SpeedRamp ramp_;
  // A ramp to a speed: where the first and the last sign start, in units.
  double first_sign_ = 0;
  double last_sign_ = 0;
};

/// The unit of a character speed of `wpm`, not necessarily whole, in
/// whole microseconds: 1 200 000 / WPM with the fraction dropped, as the
/// speed table gives it for whole speeds.
std::int64_t UnitMicrosecondsAt(double wpm);

/// The mean character speed of the first `minutes` of keying along
/// `ramp` from `wpm`, where the timeline is that long: a ramp's is the
/// mean of its ends (its speed grows evenly in time), steps' the mean of
/// the speeds they pass. A lesson of so many minutes is drawn at it.
double MeanWpm(int wpm, const SpeedRamp& ramp, double minutes);

}  // namespace morsemid
