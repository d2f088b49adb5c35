/*
 * Turns what the keyer produces into plain strings and numbers that tests can compare. The writer
 * and the listener can share one log string, where their entries land in the order of the calls,
 * which shows whether a sign was announced before or after its stretches. KeyedUnits runs the real
 * keyer into such a writer and adds up the lengths from the recorded symbols.
 */
#include "support/timeline_record.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "convert/midi/midi_file.h"
#include "convert/morse/morse_keying.h"
#include "convert/morse/morse_table.h"
#include "support/midi_events.h"

namespace morsemid::testing {

std::string MidiTemplate() {
  static constexpr std::array<std::uint8_t, kHeaderSize> kTemplate = {
      77,  84, 104, 100, 0,   0,   0,  6,  0,  0,  0,   1,  0,    //
      240, 77, 84,  114, 107, 0,   0,  0,  72, 0,  255, 88, 4,    //
      1,   2,  24,  8,   0,   255, 81, 3,  2,  73, 240, 0,  255,  //
      4,   7,  84,  79,  78,  71,  69, 78, 32, 0,  192, 80, 0,    //
      255, 1,  10,  32,  91,  48,  56, 32, 87, 80, 77,  93, 32};
  return std::string(kTemplate.begin(), kTemplate.end());
}

std::array<std::uint8_t, 3> TempoBytesFor(int wpm) {
  const std::string header = StandardHeader(wpm);
  // Where char is signed, a byte from 0x80 up is negative and would not convert inside the braces
  // without a cast.
  return {static_cast<std::uint8_t>(header[kTempoOffset]), static_cast<std::uint8_t>(header[kTempoOffset + 1]),
          static_cast<std::uint8_t>(header[kTempoOffset + 2])};
}

std::size_t ElementCount(std::string_view text) {
  std::size_t count = 0;
  // The cast keeps characters above 0x7F from reaching the table lookup as negative numbers.
  for (const char c : text) count += MorseElementsFor(static_cast<unsigned char>(c)).size();
  return count;
}

char StretchSymbol(Stretch stretch) {
  switch (stretch) {
    case Stretch::kDot:
      return '.';
    case Stretch::kDash:
      return '-';
    case Stretch::kElementGap:
      return '^';
    case Stretch::kLetterGap:
      return '_';
    case Stretch::kWordGap:
      return '|';
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so a
  // compiler can warn when a new kind is left out.
  return '?';
}

// A dot, an element gap and a dash in one call add ".^-" to the symbols and ".^-/" to the log. The
// slash is written for an empty call too, so the log counts calls while the symbols run on without
// a break.
void RecordingWriter::Write(std::span<const Stretch> stretches) {
  std::string piece;
  for (const Stretch stretch : stretches) piece += StretchSymbol(stretch);
  symbols_ += piece;
  if (log != nullptr) *log += piece + "/";
}

// A unit of 60000 adds "@60000 " to the symbols; the blank ends the number, so the stretches after
// it stay apart from it.
void RecordingWriter::ChangeUnit(std::int64_t unit_microseconds) {
  std::string change(1, '@');
  change.append(std::to_string(unit_microseconds)).push_back(' ');
  symbols_ += change;
  if (log != nullptr) *log += change + "/";
}

void RecordingListener::Keyed(std::string_view sign) {
  echo += sign;
  // Appended piece by piece: GCC 12 at -O2 takes `"[" + std::string(...)`
  // for an overlapping copy (-Wrestrict), a false alarm that stops a
  // Release build with warnings as errors.
  if (log != nullptr) log->append("[").append(sign).append("]");
}

double KeyedUnits(std::string_view text, const Timing& timing, Alphabet alphabet) {
  std::string prepared(text);
  // Each line end becomes one blank in a copy; the caller's text stays as it was.
  std::replace(prepared.begin(), prepared.end(), '\n', ' ');
  RecordingWriter writer;
  RecordingListener listener;
  KeyText(prepared, writer, listener, alphabet);
  double units = 0;
  for (const char symbol : writer.symbols()) {
    // The record holds characters, so each is matched back to its kind by trying them all. The
    // "@", digits and blank of a change of unit match no kind and add nothing: the sum is in
    // units, whatever a unit lasts.
    for (int kind = 0; kind < kStretchKinds; ++kind) {
      const auto stretch = static_cast<Stretch>(kind);
      if (StretchSymbol(stretch) == symbol) units += timing.UnitsOf(stretch);
    }
  }
  return units;
}

}  // namespace morsemid::testing
