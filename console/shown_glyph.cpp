#include "console/shown_glyph.h"

#include <array>

#include "core/code_page.h"

namespace morsemid {
namespace {

using enum LineSymbol;

// Line-drawing symbols for bytes 0xB0 to 0xDB: the shades, the box drawing
// (each double or mixed line as the single line of the same shape) and the
// full block.
constexpr std::uint8_t kFirstLineByte = 0xB0;
constexpr std::array<LineSymbol, 0xDC - 0xB0> kLineSymbols = {
    // ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    kCheckerBoard, kCheckerBoard, kCheckerBoard, kVertical, kRightTee, kRightTee, kRightTee,
    kUpperRight, kUpperRight, kRightTee, kVertical, kUpperRight, kLowerRight, kLowerRight,
    kLowerRight, kUpperRight,
    // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    kLowerLeft, kBottomTee, kTopTee, kLeftTee, kHorizontal, kCross, kLeftTee, kLeftTee, kLowerLeft,
    kUpperLeft, kBottomTee, kTopTee, kLeftTee, kHorizontal, kCross, kBottomTee,
    // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █
    kBottomTee, kTopTee, kTopTee, kLowerLeft, kLowerLeft, kUpperLeft, kUpperLeft, kCross, kCross,
    kLowerRight, kUpperLeft, kBlock};

}  // namespace

ShownGlyph ShownGlyphFor(std::uint8_t byte, bool glyph_shown) {
  if (glyph_shown) return ShownGlyph{kNone, UnicodeFromCp437(byte)};
  if (byte >= kFirstLineByte && byte - kFirstLineByte < static_cast<int>(kLineSymbols.size())) {
    return ShownGlyph{kLineSymbols[byte - kFirstLineByte], U' '};
  }
  return ShownGlyph{kNone, static_cast<char32_t>(AsciiFromCp437(byte))};
}

}  // namespace morsemid
