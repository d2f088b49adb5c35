#include "convert/timing/speed_curve.h"

#include <algorithm>
#include <cmath>

#include "convert/timing/speed_table.h"

namespace morsemid {
namespace {

constexpr double kMicrosecondsPerMinute = 60e6;
constexpr double kMicrosecondsPerUnitAtOneWpm = 1.2e6;

// Counts the timeline without writing it: where the first and the last
// sign start, in units, and the shortest unit it is keyed at.
class Survey : public TimelineWriter {
 public:
  explicit Survey(const Timing& timing) : timing_(timing), shortest_(timing.unit_microseconds) {}

  void Write(std::span<const Stretch> stretches) override {
    for (const Stretch stretch : stretches) {
      // A sign starts with a tone after a gap between signs or words.
      if (IsTone(stretch) && !in_sign_) {
        if (!first_) first_ = units_;
        last_ = units_;
      }
      in_sign_ = IsTone(stretch) || stretch == Stretch::kElementGap;
      units_ += timing_.UnitsOf(stretch);
    }
  }
  void Speak(std::span<const std::int16_t>, int) override {}
  void ChangeUnit(std::int64_t unit_microseconds) override {
    shortest_ = std::min(shortest_, unit_microseconds);
  }

  double first() const { return first_.value_or(0); }
  double last() const { return last_; }
  std::int64_t shortest() const { return shortest_; }

 private:
  Timing timing_;
  std::int64_t shortest_;
  std::optional<double> first_;
  double last_ = 0;
  double units_ = 0;
  bool in_sign_ = false;
};

// The speed after `steps` steps from `wpm`, within the speeds offered.
double SteppedWpm(int wpm, const SpeedRamp& ramp, double steps) {
  return std::clamp(wpm + ramp.step_wpm * steps,
                    static_cast<double>(kCommandLineWpmRange.lowest),
                    static_cast<double>(kCommandLineWpmRange.highest));
}

}  // namespace

std::int64_t UnitMicrosecondsAt(double wpm) {
  return static_cast<std::int64_t>(kMicrosecondsPerUnitAtOneWpm / wpm);
}

SpeedCurve SpeedCurve::Surveyed(const Timing& start, const SpeedRamp& ramp, const KeyOnce& key) {
  SpeedCurve curve(start, ramp);
  Survey survey(start);
  std::int64_t fastest = start.unit_microseconds;
  if (ramp.to_wpm) {
    // A ramp is laid out over the signs: they are found at a steady speed.
    key(survey, nullptr);
    curve.first_sign_ = survey.first();
    curve.last_sign_ = survey.last();
    fastest = std::min(fastest, UnitMicrosecondsAt(*ramp.to_wpm));
  } else {
    // Steps lead as far as the timeline lasts at them.
    key(survey, &curve);
    fastest = survey.shortest();
  }
  if (fastest < start.unit_microseconds) curve.timing_.fastest_unit_microseconds = fastest;
  return curve;
}

std::int64_t SpeedCurve::UnitAt(double units, double microseconds) const {
  const double from = timing_.wpm;
  if (ramp_.to_wpm) {
    const double to = *ramp_.to_wpm;
    const double span = last_sign_ - first_sign_;
    const double done = span > 0 ? std::clamp((units - first_sign_) / span, 0.0, 1.0) : 0.0;
    return UnitMicrosecondsAt(std::sqrt(from * from + (to * to - from * from) * done));
  }
  const double steps = std::floor(microseconds / (ramp_.step_minutes * kMicrosecondsPerMinute));
  return UnitMicrosecondsAt(SteppedWpm(timing_.wpm, ramp_, steps));
}

double MeanWpm(int wpm, const SpeedRamp& ramp, double minutes) {
  if (ramp.to_wpm) return (wpm + *ramp.to_wpm) / 2.0;
  if (ramp.step_wpm == 0 || minutes <= 0) return wpm;
  double keyed = 0;
  for (double steps = 0; steps * ramp.step_minutes < minutes; ++steps) {
    const double length = std::min(ramp.step_minutes, minutes - steps * ramp.step_minutes);
    keyed += SteppedWpm(wpm, ramp, steps) * length;
  }
  return keyed / minutes;
}

}  // namespace morsemid
