/*
 * Checks how a single byte becomes something the console can draw, through ShownGlyphFor and its
 * flag for a terminal that has the glyphs. With the flag set, the tests expect the byte's own
 * character and no line symbol. Without it, box and shade bytes become line symbols and the others
 * a plain ASCII character. Two tables pin chosen bytes, then a sweep over all byte values guards
 * the terminal against control codes.
 */
#include "console/shown_glyph.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

using enum LineSymbol;

ShownGlyph Line(LineSymbol symbol) { return ShownGlyph{symbol, U' '}; }
ShownGlyph Character(char32_t character) { return ShownGlyph{kNone, character}; }

TEST(ShownGlyphTest, OwnGlyphWhereTheTerminalShowsIt) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // Low bytes count as pictures here, not as controls: 0x0D must give the note, not a carriage
  // return, and byte 0 a blank.
  const Case cases[] = {
      {'A', U'A'},     {0xDA, U'┌'}, {0xCD, U'═'}, {0xB0, U'░'}, {0xDB, U'█'},
      {0x18, U'↑'},    {0x19, U'↓'}, {0x85, U'à'}, {0x8A, U'è'}, {0x82, U'é'},
      {0x97, U'ù'},    {0x01, U'☺'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x7F, U'⌂'},
      {0x00, U' '},
  };
  for (const Case& c : cases) {
    // The byte is widened to int because a std::uint8_t would be printed as a character.
    EXPECT_EQ(ShownGlyphFor(c.byte, true), Character(c.glyph)) << "byte " << int{c.byte};
  }
}

TEST(ShownGlyphTest, FallbackWithoutTheGlyphs) {
  struct Case {
    const char* name;
    std::uint8_t byte;
    ShownGlyph shown;
  };
  // Several bytes share one symbol, since double and mixed lines fold onto single ones: 0xC4 and
  // 0xCD both give kHorizontal. Accented letters lose their accent.
  const Case cases[] = {
      {"┌", 0xDA, Line(kUpperLeft)},     {"┐", 0xBF, Line(kUpperRight)},
      {"└", 0xC0, Line(kLowerLeft)},     {"┘", 0xD9, Line(kLowerRight)},
      {"─", 0xC4, Line(kHorizontal)},    {"│", 0xB3, Line(kVertical)},
      {"├", 0xC3, Line(kLeftTee)},       {"┤", 0xB4, Line(kRightTee)},
      {"┬", 0xC2, Line(kTopTee)},        {"┴", 0xC1, Line(kBottomTee)},
      {"┼", 0xC5, Line(kCross)},         {"╒", 0xD5, Line(kUpperLeft)},
      {"╕", 0xB8, Line(kUpperRight)},    {"╘", 0xD4, Line(kLowerLeft)},
      {"╛", 0xBE, Line(kLowerRight)},    {"═", 0xCD, Line(kHorizontal)},
      {"╔", 0xC9, Line(kUpperLeft)},     {"╝", 0xBC, Line(kLowerRight)},
      {"║", 0xBA, Line(kVertical)},      {"╬", 0xCE, Line(kCross)},
      {"╤", 0xD1, Line(kTopTee)},        {"╧", 0xCF, Line(kBottomTee)},
      {"░", 0xB0, Line(kCheckerBoard)},  {"▓", 0xB2, Line(kCheckerBoard)},
      {"█", 0xDB, Line(kBlock)},         {"▀ half block", 0xDF, Character(U'#')},
      {"↑", 0x18, Character(U'^')},      {"↓", 0x19, Character(U'v')},
      {"é", 0x82, Character(U'e')},      {"à", 0x85, Character(U'a')},
      {"letter", 'Q', Character(U'Q')},  {"blank", ' ', Character(U' ')},
      {"byte 0", 0x00, Character(U' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownGlyphFor(c.byte, false), c.shown) << c.name;
  }
}

// Whatever the byte, no control character reaches the terminal.
TEST(ShownGlyphTest, NoByteShowsAsAControlCharacter) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    const ShownGlyph own = ShownGlyphFor(b, true);
    EXPECT_EQ(own.line, kNone);
    EXPECT_GE(own.character, U' ') << byte;
    EXPECT_NE(own.character, U'\x7f') << byte;
    // Together with the two checks above, this rules out 0x00 to 0x1F, 0x7F and 0x80 to 0x9F.
    EXPECT_FALSE(own.character >= 0x80 && own.character < 0xA0) << byte;

    const ShownGlyph fallback = ShownGlyphFor(b, false);
    // The character matters only where no line symbol is drawn; it must then lie in 0x20 to 0x7E.
    if (fallback.line == kNone) {
      EXPECT_GE(fallback.character, U' ') << byte;
      EXPECT_LT(fallback.character, U'\x7f') << byte;
    }
  }
}

}  // namespace
}  // namespace morsemid
