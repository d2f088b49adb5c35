/*
 * Turns one choice of speed and spacing into the timing to key at and into a text that describes
 * it. Label and summary share one routine, which takes the number format as a function, so they
 * differ only in digits and brackets. A ramp shows in the text alone: the timing given here is a
 * steady one at the character speed.
 */
#include "convert/timing/keying_speed.h"

#include <cstdlib>

#include "convert/timing/extra_word_space.h"
#include "convert/timing/farnsworth_timing.h"
#include "convert/timing/speed_table.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// A speed as the label shows it: two digits, "02" to "60".
std::string TwoDigits(int wpm) {
  const auto digits = SpeedLabelDigits(wpm);
  return std::string(digits.begin(), digits.end());
}

std::string PlainNumber(int value) { return std::to_string(value); }

// An overall speed equal to the character speed counts as none, so 20 with 20 reads "20 WPM".
bool Farnsworth(const KeyingSpeed& speed) {
  return speed.farnsworth_wpm.has_value() && *speed.farnsworth_wpm != speed.wpm;
}

// "25 WPM, Farnsworth 15, word space +4", each speed as `number` writes it.
std::string Describe(const KeyingSpeed& speed, std::string (*number)(int)) {
  std::string text = number(speed.wpm) + " WPM";
  if (Farnsworth(speed)) text += ", Farnsworth " + number(*speed.farnsworth_wpm);
  if (speed.extra_word_units != 0) {
    text += ", word space +" + std::to_string(speed.extra_word_units);
  }
  if (speed.ramp && speed.ramp->to_wpm) text += ", ramp to " + number(*speed.ramp->to_wpm);
  if (speed.ramp && !speed.ramp->to_wpm) {
    // The sign is written apart from the size, since a number brings no plus of its own: 2 reads
    // "+2", -2 reads "-2".
    text += ", ramp " + std::string(speed.ramp->step_wpm < 0 ? "-" : "+") +
            std::to_string(std::abs(speed.ramp->step_wpm)) + " every " +
            NumberText(speed.ramp->step_minutes) + " min";
  }
  return text;
}

}  // namespace

Timing TimingFor(const KeyingSpeed& speed) {
  // Farnsworth spacing at the character speed is the standard spacing.
  const Timing timing = FarnsworthTiming(speed.wpm, speed.farnsworth_wpm.value_or(speed.wpm));
  // Added last, on top of whichever word gap the spacing rule gave: 4 extra units make the
  // standard 7 into 11.
  return WithExtraWordSpace(timing, speed.extra_word_units);
}

std::string SpeedLabel(const KeyingSpeed& speed) { return " [" + Describe(speed, TwoDigits) + "] "; }

std::string SpeedSummary(const KeyingSpeed& speed) { return Describe(speed, PlainNumber); }

}  // namespace morsemid
