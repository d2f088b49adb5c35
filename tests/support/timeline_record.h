#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_listener.h"
#include "convert/morse/alphabet.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid::testing {

/// The 65 bytes that open every MIDI file at 8 WPM, as a file holds them:
/// header chunk, track chunk header (length 72 until fixed), time
/// signature 1/4, tempo 150000 us, instrument name "TONGEN ", program 80
/// (square-wave lead) on channel 1, and the label " [08 WPM] ".
std::string MidiTemplate();

/// The three tempo bytes of the header a file at `wpm` opens with: the
/// microseconds of one unit, most significant byte first.
std::array<std::uint8_t, 3> TempoBytesFor(int wpm);

/// How many dots and dashes the characters of `text` have in all.
std::size_t ElementCount(std::string_view text);

/// One character for each kind of stretch: "." dot, "-" dash, "^" the gap
/// inside a sign, "_" the gap between signs, "|" the gap between words.
char StretchSymbol(Stretch stretch);

/// A writer that keeps the timeline as a string of StretchSymbols.
class RecordingWriter : public TimelineWriter {
 public:
  void Write(std::span<const Stretch> stretches) override;
  /// A change of unit is kept among the symbols as "@" and its
  /// microseconds, then a blank.
  void ChangeUnit(std::int64_t unit_microseconds) override;
  const std::string& symbols() const { return symbols_; }
  /// One entry per Write call, "/" between them, for checking the order.
  std::string* log = nullptr;

 private:
  std::string symbols_;
};

/// How long `text` lasts keyed as one text (its line ends as blanks, as
/// every text is prepared), in Morse units of `timing`: the units of every
/// stretch the keyer lays down.
double KeyedUnits(std::string_view text, const Timing& timing, Alphabet alphabet = Alphabet::kStandard);

/// A listener that keeps the echo; with `log` set, each sign goes there too
/// as "[sign]", so its order against the writes can be checked.
class RecordingListener : public ConversionListener {
 public:
  void Keyed(std::string_view sign) override;
  void TextRead() override { events += "read;"; }
  void TextKeyed() override { events += "keyed;"; }

  std::string echo;
  std::string events;
  std::string* log = nullptr;
};

}  // namespace morsemid::testing
