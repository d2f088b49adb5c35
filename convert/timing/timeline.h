#pragma once

#include <cstdint>
#include <span>

#include "core/error_stop.h"

namespace morsemid {

/// One stretch of keyed Morse: a tone (a dot or a dash) or a silence (the
/// gap between the elements of a sign, between signs, between words). How
/// long each lasts is the Timing's business, not the keyer's: the same
/// timeline is played at any speed and with any spacing rule.
enum class Stretch : std::uint8_t { kDot, kDash, kElementGap, kLetterGap, kWordGap };

inline constexpr int kStretchKinds = 5;

/// A dot or a dash sounds; the gaps are silent.
constexpr bool IsTone(Stretch stretch) {
  return stretch == Stretch::kDot || stretch == Stretch::kDash;
}

/// Where the keyer lays its timeline down: one call for each piece that is
/// complete (a sign's elements and the gaps between them, or the gap after
/// a sign), in order. A file's timeline opens with a letter gap (the
/// silence before the first sign) and closes with a gap after the last
/// sign. A writer checks every write and throws ErrorStop when one fails.
class TimelineWriter {
 public:
  virtual ~TimelineWriter() = default;

  /// Appends `stretches` to the timeline, tones and silences in turn.
  virtual void Write(std::span<const Stretch> stretches) = 0;

  /// Appends other sound, `samples` at `sample_rate` Hz (the output's own
  /// rate): a word said aloud after it is keyed (--speak). The stretches
  /// after it keep their places relative to one another. Only the audio
  /// outputs sound it; the others refuse it.
  virtual void Speak(std::span<const std::int16_t> samples, int sample_rate) {
    (void)samples;
    (void)sample_rate;
    throw IllegalFunctionCall("while keying the text (this output cannot sound speech)");
  }

  /// From here on one unit lasts `unit_microseconds`: the speed changes
  /// where a sign starts (a speed ramp), the stretches keeping their
  /// lengths in units. Every writer that times its stretches takes it.
  virtual void ChangeUnit(std::int64_t unit_microseconds) {
    (void)unit_microseconds;
    throw IllegalFunctionCall("while keying the text (this output keeps one speed)");
  }
};

}  // namespace morsemid
