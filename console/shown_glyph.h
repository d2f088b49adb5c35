#pragma once

#include <cstdint>

namespace morsemid {

/// The symbols of a terminal's line-drawing character set, which terminals
/// offer even where the locale cannot name box-drawing characters.
enum class LineSymbol {
  kNone,
  kUpperLeft,
  kUpperRight,
  kLowerLeft,
  kLowerRight,
  kHorizontal,
  kVertical,
  kLeftTee,   // ├
  kRightTee,  // ┤
  kTopTee,    // ┬
  kBottomTee, // ┴
  kCross,
  kCheckerBoard,
  kBlock,
};

/// What the terminal shows for a code-page-437 byte: a line-drawing symbol,
/// or else a character.
struct ShownGlyph {
  LineSymbol line = LineSymbol::kNone;
  /// The character to show when `line` is kNone.
  char32_t character = U' ';

  bool operator==(const ShownGlyph&) const = default;
};

/// The glyph shown for `byte`. With `glyph_shown` (the terminal can show
/// the byte's own glyph) that glyph; otherwise box drawing becomes the
/// nearest line-drawing symbol (double lines as single ones), shades the
/// checker board, the full block the block, and everything else its ASCII
/// stand-in. Never a control character.
ShownGlyph ShownGlyphFor(std::uint8_t byte, bool glyph_shown);

}  // namespace morsemid
