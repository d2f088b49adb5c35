#include "convert/morse_keying.h"

#include "console/error_stop.h"
#include "convert/midi_file.h"

namespace morsemid {
namespace {

void Echo(Screen& screen, char character) { screen.PrintText(std::string_view(&character, 1)); }

// The elements of one character, each with its note-off, and the element
// gaps between them.
void KeyCharacter(char character, ByteSink& sink) {
  const std::string_view elements = MorseElementsFor(character);
  if (elements.empty()) {
    throw IllegalFunctionCall("while keying the text (a character without Morse code)");
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element element = elements[i] == '.' ? Element::kDot : Element::kDash;
    EmitElementEnd(sink, element, i + 1 < elements.size());
  }
}

}  // namespace

const std::array<MorseCode, 43>& MorseTable() {
  static constexpr std::array<MorseCode, 43> kTable = {{
      {'A', ".-"},     {'B', "-..."},    {'C', "-.-."},   {'D', "-.."},    {'E', "."},
      {'F', "..-."},   {'G', "--."},     {'H', "...."},   {'I', ".."},     {'J', ".---"},
      {'K', "-.-"},    {'L', ".-.."},    {'M', "--"},     {'N', "-."},     {'O', "---"},
      {'P', ".--."},   {'Q', "--.-"},    {'R', ".-."},    {'S', "..."},    {'T', "-"},
      {'U', "..-"},    {'V', "...-"},    {'W', ".--"},    {'X', "-..-"},   {'Y', "-.--"},
      {'Z', "--.."},   {'0', "-----"},   {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
      {'4', "....-"},  {'5', "....."},   {'6', "-...."},  {'7', "--..."},  {'8', "---.."},
      {'9', "----."},  {'.', ".-.-.-"},  {',', "--..--"}, {'?', "..--.."}, {'=', "-...-"},
      {'-', "-....-"}, {'\'', ".----."}, {'/', "-..-."},
  }};
  return kTable;
}

std::string_view MorseElementsFor(char character) {
  for (const MorseCode& code : MorseTable()) {
    if (code.character == character) return code.elements;
  }
  return {};
}

int UnitsOf(Element element) { return element == Element::kDot ? 1 : 3; }

int UnitsOf(Gap gap) {
  switch (gap) {
    case Gap::kElement:
      return 1;
    case Gap::kLetter:
      return 3;
    case Gap::kWord:
      return 7;
  }
  return 3;
}

void EmitElementEnd(ByteSink& sink, Element element, bool another_follows) {
  AppendNoteEvent(sink, NoteEvent{UnitsOf(element), kNoteOff});
  if (another_follows) EmitGap(sink, Gap::kElement);
}

void EmitGap(ByteSink& sink, Gap gap) { AppendNoteEvent(sink, NoteEvent{UnitsOf(gap), kNoteOn}); }

void KeyText(std::string_view prepared, ByteSink& sink, Screen& screen) {
  EmitGap(sink, Gap::kLetter);
  std::size_t i = 0;
  if (prepared.starts_with(' ')) {
    Echo(screen, ' ');
    i = 1;
  }
  for (; i < prepared.size(); ++i) {
    KeyCharacter(prepared[i], sink);
    Echo(screen, prepared[i]);
    if (i + 1 < prepared.size() && prepared[i + 1] == ' ') {
      EmitGap(sink, Gap::kWord);
      Echo(screen, ' ');
      ++i;
    } else {
      EmitGap(sink, Gap::kLetter);
    }
  }
  screen.LineEnd();
  screen.LineEnd();
}

}  // namespace morsemid
