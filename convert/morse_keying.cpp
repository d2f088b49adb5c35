#include "convert/morse_keying.h"

#include <array>
#include <string>

#include "console/error_stop.h"
#include "convert/byte_sink.h"
#include "convert/midi_file.h"

namespace morsemid {
namespace {

void Echo(Screen& screen, char character) { screen.PrintText(std::string_view(&character, 1)); }

// The note events of one character: each element's note-off, and the
// element gaps between them.
void KeyCharacter(std::string_view elements, ByteSink& sink) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element element = elements[i] == '.' ? Element::kDot : Element::kDash;
    EmitElementEnd(sink, element, i + 1 < elements.size());
  }
}

// Every character's note events, keyed once: a text of 32 767 characters
// then costs one append a character instead of one an event.
class KeyedCharacters {
 public:
  KeyedCharacters() {
    for (const MorseCode& code : MorseTable()) {
      MemorySink events;
      KeyCharacter(code.elements, events);
      events_[static_cast<unsigned char>(code.character)] = events.bytes();
    }
  }
  const std::string& For(char character) const {
    const std::string& events = events_[static_cast<unsigned char>(character)];
    if (events.empty()) {
      throw IllegalFunctionCall("while keying the text (a character without Morse code)");
    }
    return events;
  }

 private:
  std::array<std::string, 256> events_;
};

const KeyedCharacters& Keyed() {
  static const KeyedCharacters keyed;
  return keyed;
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
  const KeyedCharacters& keyed = Keyed();
  for (; i < prepared.size(); ++i) {
    sink.Append(keyed.For(prepared[i]));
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
