/*
 * Checks keying text into MIDI note events, byte for byte, together with the echo on the screen.
 * Expected bytes are put together from hex constants, one per event, and compared with what a
 * MemorySink collected. A silence has no event of its own: its length is the delta time of the
 * note-on that ends it, as a mark's length is the delta of its note-off. The echo tests pass their
 * own Screen, with the cursor placed first, and read its rows afterwards.
 */
#include "convert/morse_keying.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "console/error_stop.h"
#include "convert/midi_file.h"
#include "convert/text_preparation.h"
#include "support/hex.h"

namespace morsemid {
namespace {

using testing::Hex;

// The first two bytes are a MIDI variable-length delta, seven bits to a byte: 81 70 is 1 * 128 +
// 112 = 240 ticks, 85 50 is 720 and 8D 10 is 1680. With 240 as the unit, that gives 1, 3 and 7
// units. The trailing blank keeps the hex pairs apart when constants are joined.
const char* const kFirstOn = "85 50 90 4E FF ";
const char* const kDotOff = "81 70 80 4E FF ";
const char* const kDashOff = "85 50 80 4E FF ";
const char* const kElementOn = "81 70 90 4E FF ";
const char* const kLetterOn = "85 50 90 4E FF ";
const char* const kWordOn = "8D 10 90 4E FF ";

// The screen here only satisfies KeyText, and its echo is dropped. An ErrorStop passes straight
// through to the caller, which the refusal test relies on.
std::string Keyed(std::string_view text) {
  MemorySink sink;
  Screen screen;
  KeyText(text, sink, screen);
  return sink.bytes();
}

TEST(MorseTableTest, EveryAlphabetCharacterButTheBlankHasARow) {
  std::set<char> characters;
  for (const MorseCode& code : MorseTable()) {
    characters.insert(code.character);
    EXPECT_GE(code.elements.size(), 1u) << code.character;
    EXPECT_LE(code.elements.size(), 6u) << code.character;
    EXPECT_EQ(code.elements.find_first_not_of(".-"), std::string_view::npos) << code.character;
  }
  EXPECT_EQ(characters.size(), 43u);
  for (const char c : MorseAlphabet().substr(0, 44)) {
    if (c != ' ') {
      EXPECT_EQ(characters.count(c), 1u) << c;
    }
  }
  // No row means empty elements, not an error; ElementCount relies on this to add nothing for a
  // blank.
  EXPECT_TRUE(MorseElementsFor(' ').empty());
  EXPECT_TRUE(MorseElementsFor('a').empty());
}

TEST(MorseTableTest, SampleCodes) {
  const std::pair<char, const char*> cases[] = {
      {'A', ".-"},     {'E', "."},       {'T', "-"},      {'Q', "--.-"},   {'0', "-----"},
      {'5', "....."},  {'.', ".-.-.-"},  {',', "--..--"}, {'?', "..--.."}, {'=', "-...-"},
      {'-', "-....-"}, {'\'', ".----."}, {'/', "-..-."}};
  for (const auto& [character, elements] : cases) {
    EXPECT_EQ(MorseElementsFor(character), elements) << character;
  }
}

TEST(EventWritersTest, WriteTheirFiveByteEvents) {
  struct Case {
    // Lambdas without captures convert to this plain function pointer.
    void (*write)(ByteSink&);
    std::string bytes;
  };
  const Case cases[] = {
      {[](ByteSink& s) { EmitElementEnd(s, Element::kDot, false); }, kDotOff},
      {[](ByteSink& s) { EmitElementEnd(s, Element::kDash, false); }, kDashOff},
      {[](ByteSink& s) { EmitElementEnd(s, Element::kDot, true); },
       std::string(kDotOff) + kElementOn},
      {[](ByteSink& s) { EmitElementEnd(s, Element::kDash, true); },
       std::string(kDashOff) + kElementOn},
      {[](ByteSink& s) { EmitGap(s, Gap::kElement); }, kElementOn},
      {[](ByteSink& s) { EmitGap(s, Gap::kLetter); }, kLetterOn},
      {[](ByteSink& s) { EmitGap(s, Gap::kWord); }, kWordOn},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    MemorySink sink;
    cases[i].write(sink);
    EXPECT_EQ(sink.bytes(), Hex(cases[i].bytes)) << "case " << i;
  }
}

TEST(KeyTextTest, WorkedExamples) {
  // A text with marks ends on a note-on, which carries the closing gap. A blank after a sign
  // replaces the letter gap with the word gap, so "E " has one note-on after its dot, not two. A
  // blank before the first sign adds nothing: " E" gives the same bytes as "E".
  const std::pair<std::string, std::string> cases[] = {
      {"", kFirstOn},
      {"E", std::string(kFirstOn) + kDotOff + kLetterOn},
      {"E E", std::string(kFirstOn) + kDotOff + kWordOn + kDotOff + kLetterOn},
      {"T", std::string(kFirstOn) + kDashOff + kLetterOn},
      {"0", std::string(kFirstOn) + kDashOff + kElementOn + kDashOff + kElementOn + kDashOff +
                kElementOn + kDashOff + kElementOn + kDashOff + kLetterOn},
      {"EE", std::string(kFirstOn) + kDotOff + kLetterOn + kDotOff + kLetterOn},
      {"A", std::string(kFirstOn) + kDotOff + kElementOn + kDashOff + kLetterOn},
      {"E ", std::string(kFirstOn) + kDotOff + kWordOn},
      {" E", std::string(kFirstOn) + kDotOff + kLetterOn},
      {" ", kFirstOn},
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(Keyed(text), Hex(bytes)) << "text \"" << text << "\"";
  }
}

// Splits the keyed bytes into five-byte events and checks each one's shape.
std::vector<std::string> Events(const std::string& bytes) {
  // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. The loop
  // below leaves out an incomplete tail.
  EXPECT_EQ(bytes.size() % 5, 0u);
  std::vector<std::string> events;
  for (std::size_t i = 0; i + 5 <= bytes.size(); i += 5) events.push_back(bytes.substr(i, 5));
  return events;
}

std::size_t ElementCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += MorseElementsFor(c).size();
  return count;
}

TEST(KeyTextTest, EventsAlternateOnAndOffWithWholeUnitDeltas) {
  const std::string texts[] = {"",
                               " ",
                               "E",
                               "SOS",
                               "CQ CQ DE IK2ABC ",
                               " HELLO, WORLD. 73",
                               "0123456789",
                               "A-B=C?D'E/F.G,H"};
  const std::set<std::string> on_deltas = {Hex("81 70"), Hex("85 50"), Hex("8D 10")};
  const std::set<std::string> off_deltas = {Hex("81 70"), Hex("85 50")};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::vector<std::string> events = Events(Keyed(text));
    // One opening note-on, then an off and an on for each element: "SOS" has 9 elements and so 19
    // events. The count is fatal because the loop takes on and off from the parity of the index.
    ASSERT_EQ(events.size(), 1 + 2 * ElementCount(text));
    for (std::size_t i = 0; i < events.size(); ++i) {
      const bool on = i % 2 == 0;
      // The cast matters where char is signed: 0x90 would otherwise compare as a negative number.
      EXPECT_EQ(static_cast<std::uint8_t>(events[i][2]), on ? kNoteOn : kNoteOff) << i;
      EXPECT_EQ(events[i].substr(3), Hex("4E FF")) << i;
      // Note-offs may not have the 7-unit delta, since a mark lasts 1 or 3 units.
      EXPECT_EQ((on ? on_deltas : off_deltas).count(events[i].substr(0, 2)), 1u) << i;
    }
  }
}

TEST(KeyTextTest, EchoesFromTheCursorAndEndsWithTwoLineEnds) {
  MemorySink sink;
  Screen screen;
  screen.MoveCursor(8, 1);
  KeyText(" CQ DE", sink, screen);
  EXPECT_EQ(screen.RowText(8).substr(0, 8), " CQ DE  ");
  // The echo stays on row 8; the first line end leads to row 9, left blank, and the second to row
  // 10.
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowText(9), std::string(80, ' '));
}

TEST(KeyTextTest, EchoWrapsAtTheEndOfTheRow) {
  MemorySink sink;
  Screen screen;
  screen.MoveCursor(8, 1);
  // The blank takes column 80, so the second word starts at column 1 of row 9, and two line ends
  // from there lead to row 11.
  const std::string text = std::string(79, 'E') + " TT";
  KeyText(text, sink, screen);
  EXPECT_EQ(screen.RowText(8), std::string(79, 'E') + " ");
  EXPECT_EQ(screen.RowText(9).substr(0, 3), "TT ");
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(KeyTextTest, EchoScrollsAtTheBottom) {
  MemorySink sink;
  Screen screen;
  screen.MoveCursor(23, 1);
  // 160 characters fill rows 23 and 24 exactly. Only the two line ends scroll, moving the text up
  // to rows 21 and 22; filling the last column adds no third scroll.
  KeyText(std::string(160, 'T'), sink, screen);
  EXPECT_EQ(screen.RowText(22), std::string(80, 'T'));
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.ScrollCount(), 2);
}

TEST(KeyTextTest, CharacterWithoutCodeIsRefused) {
  EXPECT_THROW(Keyed("E!"), ErrorStop);
  // One blank before the first sign is accepted, but two in a row are refused.
  EXPECT_THROW(Keyed("  E"), ErrorStop);
}

}  // namespace
}  // namespace morsemid
