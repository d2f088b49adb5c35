#pragma once

#include <cstdint>

#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// Where each stretch of the timeline falls in a recording at a given
/// sample rate. Time is kept absolute: the k-th stretch starts at the
/// sample nearest its ideal start, the sum of the stretches before it,
/// counted in whole microseconds when the timing is in whole units (the
/// standard rule) and in units with their fractions otherwise. No rounding
/// is carried from one stretch to the next, so a nine-hour recording ends
/// on the sample its length gives.
class SampleClock {
 public:
  SampleClock(const Timing& timing, int sample_rate);

  /// Moves past `stretch`; returns the sample it ends at (the next one's
  /// first sample).
  std::int64_t Advance(Stretch stretch);

  /// Moves past `samples` of other sound laid in between the stretches (a
  /// word said aloud): every later stretch starts that much later, its
  /// place otherwise the same.
  void Insert(std::int64_t samples) {
    inserted_ += samples;
    now_ += samples;
  }

  /// From here on a unit lasts `unit_microseconds` (a speed ramp): the
  /// time reached so far is kept, exact, and the later stretches count on
  /// from it at the new unit.
  void ChangeUnit(std::int64_t unit_microseconds);

  /// The first sample after everything advanced past.
  std::int64_t now() const { return now_; }
  /// The ideal time reached, in microseconds.
  double microseconds() const;

 private:
  Timing timing_;
  std::int64_t rate_;
  bool whole_units_;
  // The time before the last change of unit (whole microseconds when the
  // timing is whole units), and the units reached since.
  std::int64_t whole_microseconds_before_ = 0;
  double microseconds_before_ = 0;
  std::int64_t whole_units_reached_ = 0;
  double units_reached_ = 0;
  std::int64_t inserted_ = 0;
  std::int64_t now_ = 0;
};

}  // namespace morsemid
