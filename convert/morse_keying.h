#pragma once

#include <array>
#include <string_view>

#include "console/screen.h"
#include "convert/byte_sink.h"

namespace morsemid {

/// A row of MorseTable: a keyed character and its elements in order, "."
/// for a dot and "-" for a dash.
struct MorseCode {
  char character;
  std::string_view elements;
};

/// MorseTable: the 43 characters that are keyed (the blank is not: it is
/// the silence between words).
const std::array<MorseCode, 43>& MorseTable();

/// The elements of `character`, or an empty view when it has none.
std::string_view MorseElementsFor(char character);

enum class Element { kDot, kDash };
enum class Gap { kElement, kLetter, kWord };

/// The length of a tone or a silence in Morse units: a dot 1, a dash 3;
/// the gaps inside a character, between characters and between words 1, 3
/// and 7.
int UnitsOf(Element element);
int UnitsOf(Gap gap);

/// The event writers. Every event's delta is the length of what lies
/// before it: a note-off carries the tone it ends, a note-on the silence it
/// ends.
///
/// Ends a dot or dash with its note-off; when another element of the same
/// character follows, the element gap and its note-on come at once.
void EmitElementEnd(ByteSink& sink, Element element, bool another_follows);
/// Ends a silence with the note-on of the next tone.
void EmitGap(ByteSink& sink, Gap gap);

/// KeyText: plays the prepared text into the file after a first letter gap
/// (the track opens with 3 units of silence): each character's elements,
/// then a letter gap, or a word gap for the blank after it. Each character
/// is echoed on the screen once its elements are written, the blank after
/// it once the word gap is; a blank at the very start is echoed and writes
/// nothing. Ends with two line ends on the screen. A character with no
/// Morse code (a text that was not prepared) is "Illegal function call".
void KeyText(std::string_view prepared, ByteSink& sink, Screen& screen);

}  // namespace morsemid
