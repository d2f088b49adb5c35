/*
 * Converts stretches of keying into sample positions. It sums units since the last change of unit,
 * adds the time before that, and rounds only the total. Whole-unit timings run on integers and the
 * others on doubles; the choice is made once, and a change of unit leaves it valid because the
 * lengths stay.
 */
#include "convert/timing/sample_clock.h"

#include <cmath>

namespace morsemid {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

}  // namespace

SampleClock::SampleClock(const Timing& timing, int sample_rate)
    : timing_(timing), rate_(sample_rate), whole_units_(timing.WholeUnits()) {}

std::int64_t SampleClock::Advance(Stretch stretch) {
  if (whole_units_) {
    whole_units_reached_ += static_cast<std::int64_t>(timing_.UnitsOf(stretch));
    // Whole microseconds times the rate: exact in 64 bits for thousands of
    // hours; rounded half up to the nearest sample.
    const std::int64_t microseconds =
        whole_microseconds_before_ + whole_units_reached_ * timing_.unit_microseconds;
    // At 60 000 microseconds a unit and 11025 Hz, one unit ends at 661.5, rounded to sample 662;
    // two end at 1323, not 1324.
    now_ = inserted_ + (microseconds * rate_ + kMicrosecondsPerSecond / 2) / kMicrosecondsPerSecond;
  } else {
    units_reached_ += timing_.UnitsOf(stretch);
    now_ = inserted_ + std::llround((microseconds_before_ +
                                     units_reached_ * static_cast<double>(timing_.unit_microseconds)) *
                                    static_cast<double>(rate_) /
                                    static_cast<double>(kMicrosecondsPerSecond));
  }
  return now_;
}

void SampleClock::ChangeUnit(std::int64_t unit_microseconds) {
  // The units reached become time at the old unit before it is replaced; otherwise time already
  // passed would be rescaled. The pair of counters not in use stays at 0.
  whole_microseconds_before_ += whole_units_reached_ * timing_.unit_microseconds;
  microseconds_before_ += units_reached_ * static_cast<double>(timing_.unit_microseconds);
  whole_units_reached_ = 0;
  units_reached_ = 0;
  timing_.unit_microseconds = unit_microseconds;
}

double SampleClock::microseconds() const {
  if (whole_units_) {
    return static_cast<double>(whole_microseconds_before_ +
                               whole_units_reached_ * timing_.unit_microseconds);
  }
  return microseconds_before_ + units_reached_ * static_cast<double>(timing_.unit_microseconds);
}

}  // namespace morsemid
