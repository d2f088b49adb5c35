#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace morsemid {

/// Lines the program prints on standard output and standard error carry
/// names and values the user gave (file names, arguments, TERM). Written
/// raw, a control character in one of them would act on the terminal: an
/// Esc could retitle the window, move the cursor or change its colours.
/// Printable turns any bytes into text that only shows, the way ls and the
/// other GNU tools quote names:
///
///   - Esc becomes `\e`; every other byte below 0x20, DEL (0x7F), and every
///     byte that is not part of valid UTF-8 becomes `\x` and two small hex
///     digits (`\x07`, `\xff`);
///   - the UTF-8 form of the C1 controls U+0080 to U+009F, which some
///     terminals obey as well, becomes its two bytes in that form
///     (`\xc2\x9b`);
///   - a character that could make the line show as something it is not
///     (see unsafe_characters.h: format characters such as the
///     right-to-left override, private use, unassigned code points and
///     noncharacters, default-ignorable ones, line and paragraph
///     separators) becomes `\u` and four hex digits, or `\U` and eight
///     beyond U+FFFF (`\u202e`, `\U000e0041`), as the left-out report
///     writes them;
///   - so does a combining mark with no character of its own to draw on:
///     at the start, after a blank, a point, a slash or any other ASCII
///     sign that is not a letter or digit, and after an escape;
///   - a backslash becomes two, so that every escape reads back as one
///     character only;
///   - everything else is kept: printable ASCII, and the other valid UTF-8
///     characters when `keep_utf8` is true. With it false (a terminal whose
///     character set is not UTF-8) every byte from 0x80 up is escaped.
std::string Printable(std::string_view bytes, bool keep_utf8 = true);

/// `bytes` with every control character (C0, DEL, and the C1 controls in
/// their UTF-8 form) replaced by U+FFFD, the replacement character: for a
/// tag written into a file, which no escape would read back.
std::string ControlsReplaced(std::string_view bytes);

/// The start of `shown` (text made printable, see above) that fills at
/// most `columns` columns of a terminal: a wide character takes two, a
/// combining mark none; a character is never cut in two.
std::string FitToColumns(std::string_view shown, int columns);

/// Whether the locale in force writes UTF-8 (LC_CTYPE of setlocale).
bool LocaleIsUtf8();

/// Writes `line` made printable for the locale in force, then a line feed.
void WriteLine(std::ostream& out, std::string_view line);

}  // namespace morsemid
