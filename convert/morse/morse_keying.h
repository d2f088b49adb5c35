#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/morse/alphabet.h"
#include "convert/conversion_listener.h"
#include "convert/timing/speed_curve.h"
#include "convert/timing/timeline.h"

namespace morsemid {

/// Turns signs and blanks into the timeline, one at a time. The timeline
/// opens with a letter gap (the silence before the first sign); each sign's
/// elements follow with element gaps between them, then a letter gap before
/// the next sign, or a word gap for a blank, and a last gap at Finish. Each
/// sign is echoed once its stretches are written, a blank once its word gap
/// is; a blank before the first sign is echoed and writes nothing.
///
/// For a listener that hears no sign (HearsSigns() false) nothing is
/// echoed, and the stretches of many signs are gathered and written
/// together: at Flush, at Finish, or whenever some thousands are waiting.
/// The timeline is the same stretch for stretch.
///
/// Along a speed curve the keyer asks it for each sign's unit where the
/// sign starts (after the gap before it), and tells the writer of every
/// change (ChangeUnit) before the sign's first element.
class Keyer {
 public:
  /// Writes the opening letter gap. `curve`, when given, must outlive the
  /// keyer.
  Keyer(TimelineWriter& writer, ConversionListener& listener, const SpeedCurve* curve = nullptr);

  /// One sign: `elements` are its dots and dashes ("." and "-", at least
  /// one); `shown` is its text for the echo.
  void Sign(std::string_view elements, std::string_view shown);
  /// A sign that is one ASCII character of `alphabet` (`shown`, its text),
  /// keyed as Sign keys it; false, with nothing keyed, when the character
  /// has no Morse code there. Without an echo each character's stretches
  /// are made once.
  bool Character(std::string_view shown, Alphabet alphabet);
  /// The blank between two words.
  void Blank();
  /// Without an echo: keys the signs and blanks of `prepared` from `pos`
  /// on as Character and Blank key them, for as long as each is an ASCII
  /// character whose stretches are already made, or a blank. Returns where
  /// it stopped: `pos` itself with an echo.
  std::size_t MadeRun(std::string_view prepared, std::size_t pos, Alphabet alphabet);
  /// Writes the stretches gathered so far, if any.
  void Flush();
  /// The gap after the last sign, unless a blank already wrote it; then
  /// whatever is still gathered.
  void Finish();

 private:
  /// As many stretches as are gathered before they are written: a few
  /// hundred signs, 32 KiB of MIDI events.
  static constexpr std::size_t kGathered = 4096;

  void Gather(Stretch stretch);
  /// Along a curve: counts a stretch laid, and before a sign's first
  /// element changes the unit to the sign's.
  void Pass(Stretch stretch);
  void SteerSpeed();

  /// The most stretches of a sign that a Pattern holds: the letter gap
  /// before it and eight elements with their gaps.
  static constexpr std::size_t kPatternStretches = 16;

  /// The stretches of an ASCII sign after the letter gap before it (the
  /// gap, its elements, the element gaps between them), copied whole: from
  /// the first when the gap is owed, from the second after a word gap.
  struct Pattern {
    std::array<Stretch, kPatternStretches + 1> stretches{};
    std::uint8_t size = 0;  // 0: not made yet
  };
  /// Lays a made pattern down after what is gathered.
  void Gather(const Pattern& pattern);

  TimelineWriter& writer_;
  ConversionListener& listener_;
  /// The listener hears each sign: every sign is written on its own.
  const bool echoed_;
  /// The speed curve, if any, and where the timeline has come along it:
  /// units laid, their time, and the unit keyed at.
  const SpeedCurve* curve_;
  double units_ = 0;
  double microseconds_ = 0;
  std::int64_t unit_ = 0;
  /// Neither echoed nor along a curve: the signs' stretches are made once
  /// and copied whole.
  const bool copied_;
  /// The gap still owed after the last sign, if any.
  bool gap_owed_ = false;
  std::vector<Stretch> stretches_;
  /// Without an echo: how many of stretches_ wait to be written.
  std::size_t gathered_ = 0;
  /// Without an echo: the Pattern of each ASCII character, in either
  /// alphabet.
  std::array<std::array<Pattern, 128>, 2> patterns_{};
};

/// Keys the signs of a prepared text, or of a piece of one that holds
/// whole signs: characters of `alphabet` (UTF-8), in the extended alphabet
/// prosigns in their brackets ("<AR>", its letters sent as one sign), and
/// single blanks. Everything keyed has reached the writer when it returns. A sign with no Morse code there (a text that was not
/// prepared for it) is "Illegal function call".
void KeySigns(std::string_view prepared, Alphabet alphabet, Keyer& keyer);

/// Keys a whole prepared text: the opening gap, its signs, the last gap.
void KeyText(std::string_view prepared, TimelineWriter& writer, ConversionListener& listener,
             Alphabet alphabet = Alphabet::kStandard, const SpeedCurve* curve = nullptr);

}  // namespace morsemid
