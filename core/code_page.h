#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morsemid {

/// Code page 437: the PC's screen character set. Every byte, 0 to 255, has a
/// glyph; bytes 0 to 31 and 127 show as the PC's symbols (☺, ♪, ↑, ↓, ⌂ ...).

/// The Unicode code point of the glyph that byte `byte` shows. Byte 0 shows
/// as a blank.
char32_t UnicodeFromCp437(std::uint8_t byte);

/// The code-page-437 byte whose glyph is `code_point`, or -1 when code page
/// 437 has no such glyph.
int Cp437FromUnicode(char32_t code_point);

/// A printable ASCII stand-in for the glyph of `byte`, for terminals that
/// cannot show it ('+', '-', '|' for box drawing, '#' for blocks, '^' 'v'
/// for the arrows, the bare letter for accented ones ...).
char AsciiFromCp437(std::uint8_t byte);

/// Code-page-437 bytes for UTF-8 text. Characters that code page 437 cannot
/// show, and bytes that are not valid UTF-8, become `kStandIn`.
std::string Cp437FromUtf8(std::string_view utf8);

/// Code-page-437 bytes for a file name (or a line that holds one) as
/// Cp437FromUtf8 gives them, except that the control characters 1 to 31
/// and 127 keep their byte, so that they show as the PC's glyphs (a name
/// with Esc in it shows "←") as they do in a text, and not as `kStandIn`.
std::string Cp437FromName(std::string_view name);

/// UTF-8 text for code-page-437 bytes, every byte as its glyph.
std::string Utf8FromCp437(std::string_view cp437);

/// The glyph shown for a character that code page 437 cannot show.
inline constexpr char kStandIn = '?';

/// Appends the UTF-8 form of `code_point` to `out`.
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace morsemid
