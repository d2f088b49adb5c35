/*
 * Pins down how text is made fit to show on a terminal. Printable is compared byte for byte with
 * the escapes wanted, with UTF-8 on by default and off through its second argument; WriteLine,
 * ControlsReplaced and FitToColumns are then held to outputs of their own. The tables are walked
 * with EXPECT, so one wrong row does not hide the rows after it. The column test alone touches
 * shared state, the process locale, and puts it back to "C" at its end.
 */
#include "core/printable.h"

#include <clocale>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace morsemid {
namespace {

struct PrintableCase {
  const char* name;
  // A std::string, not a C string, because an input may hold a NUL byte. Built from a bare literal
  // it would end at that NUL, so such a row gives its length, as the six C0 controls do.
  std::string bytes;
  std::string shown;
};

TEST(PrintableTest, ControlBytesAndInvalidUtf8BecomeEscapes) {
  // Malformed UTF-8 is escaped one byte at a time and never swallows what follows: "\xe2\x1b"
  // gives \xe2 and then \e. A typed backslash is doubled, so a name that really holds "\e" cannot
  // pass for an escaped Esc. Some literals are split because a hex escape takes every hex digit
  // after it: "\x7fb" would be one character.
  const PrintableCase cases[] = {
      {"plain ASCII", "NOTES.TXT -> NOTES.MID: 12 WPM", "NOTES.TXT -> NOTES.MID: 12 WPM"},
      {"title change", "A\x1b]2;PWNED\aB.TXT", "A\\e]2;PWNED\\x07B.TXT"},
      {"cursor movement", "\x1b[2J\x1b[H", "\\e[2J\\e[H"},
      {"every C0 control", std::string("\x00\x01\x09\x0a\x0d\x1f", 6),
       "\\x00\\x01\\x09\\x0a\\x0d\\x1f"},
      {"DEL", "a\x7f" "b", "a\\x7fb"},
      {"backslash doubled", "a\\e", "a\\\\e"},
      {"valid UTF-8 kept", "città 日本 €", "città 日本 €"},
      {"four-byte character kept", "\xf0\x9f\x8e\xb5", "\xf0\x9f\x8e\xb5"},
      {"Latin-1 byte", "caf\xe9.txt", "caf\\xe9.txt"},
      {"byte 0xff", "\xff", "\\xff"},
      {"stray continuation byte", "\x80", "\\x80"},
      {"lead byte at the end", "a\xc3", "a\\xc3"},
      {"lead byte before ASCII", "\xc3" "A", "\\xc3A"},
      {"lead byte before Esc", "\xe2\x1b", "\\xe2\\e"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"beyond Unicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"UTF-8 C1 control CSI", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
      {"no-break space after the C1 range kept", "\xc2\xa0", "\xc2\xa0"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.bytes), c.shown) << c.name;
}

TEST(PrintableTest, WithoutUtf8EveryHighByteIsEscaped) {
  // With UTF-8 off even a well-formed letter is taken apart: "à" is the bytes c3 a0 and gives two
  // escapes.
  const PrintableCase cases[] = {
      {"UTF-8 letter", "città", "citt\\xc3\\xa0"},
      {"invalid byte", "\xe9", "\\xe9"},
      {"controls as with UTF-8", "\x1b\a", "\\e\\x07"},
      {"ASCII kept", "NOTES.TXT", "NOTES.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.bytes, false), c.shown) << c.name;
}

TEST(PrintableTest, NothingShownIsAControlCharacter) {
  // Any byte pair, whatever it is: what comes out is printable ASCII or
  // kept UTF-8 from 0xA0 up, never a control.
  for (int first = 0; first < 256; ++first) {
    // The second bytes sit on the borders: Esc, an ASCII letter, the lowest and highest
    // continuation bytes 0x80 and 0xbf, and 0x9b and 0xa0 on either side of the end of the C1
    // range.
    for (const int second : {0x1b, 0x41, 0x80, 0x9b, 0xa0, 0xbf}) {
      const std::string bytes = {static_cast<char>(first), static_cast<char>(second)};
      const std::string shown = Printable(bytes);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        // Where char is signed, a kept UTF-8 byte is negative and would count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(shown[i]);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << first << " " << second;
        // In UTF-8 the C1 controls are c2 80 to c2 9f, so a kept c2 must be followed by at least
        // a0.
        if (byte == 0xc2 && i + 1 < shown.size()) {
          EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xa0) << first << " " << second;
        }
      }
    }
  }
}

TEST(PrintableTest, WriteLineEndsTheEscapedLine) {
  std::ostringstream out;
  WriteLine(out, "morsemid: File not found while reading A\x1b]2;T\x07" "B.TXT");
  // The newline is added after the escaping; passed through Printable it would have come out as
  // \x0a.
  EXPECT_EQ(out.str(), "morsemid: File not found while reading A\\e]2;T\\x07B.TXT\n");
}

// One rule for every line: a character that changes how the line shows is
// written by its number, as the left-out report writes it; a combining
// mark too where it has nothing of its own to draw on.
TEST(PrintableTest, CharactersThatSpoofTheLineBecomeTheirNumbers) {
  const PrintableCase cases[] = {
      {"right-to-left override in a name", "morsemid: \xe2\x80\xaeTXT.NOTES",
       "morsemid: \\u202eTXT.NOTES"},
      {"Arabic letter mark", "A\xd8\x9c" "B", "A\\u061cB"},
      {"variation selector", "A\xef\xb8\x8f", "A\\ufe0f"},
      {"tag character", "A\xf3\xa0\x81\x81", "A\\U000e0041"},
      {"Mongolian vowel separator", "\xe1\xa0\x8e", "\\u180e"},
      {"Hangul filler", "\xe3\x85\xa4", "\\u3164"},
      {"noncharacter", "\xef\xb7\x90", "\\ufdd0"},
      {"line separator", "a\xe2\x80\xa8" "b", "a\\u2028b"},
      {"private use", "\xee\x80\x80", "\\ue000"},
      {"unassigned", "\xcd\xb8", "\\u0378"},
      {"lone enclosing mark at the start", "\xe2\x83\x9dX", "\\u20ddX"},
      {"mark at the start of a word", "NOTES \xcc\x81" "A", "NOTES \\u0301A"},
      {"mark after a slash", "dir/\xcc\x81" "A", "dir/\\u0301A"},
      {"mark after an escape", "\x07\xcc\x81", "\\x07\\u0301"},
      {"marks after an escaped character", "\xe2\x80\xae\xcc\x81\xcc\x82",
       "\\u202e\\u0301\\u0302"},
      {"mark on a letter kept", "e\xcc\x81", "e\xcc\x81"},
      {"marks on a letter kept", "e\xcc\x81\xcc\x82", "e\xcc\x81\xcc\x82"},
      {"mark on a letter beyond ASCII kept", "\xd0\x96\xcc\x81", "\xd0\x96\xcc\x81"},
      {"replacement character kept", "\xef\xbf\xbd", "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.bytes), c.shown) << c.name;
}

TEST(PrintableTest, ControlsReplacedByTheReplacementCharacter) {
  // One replacement character stands for one control, not for one byte: c2 9b is two bytes but a
  // single ef bf bd comes out.
  const PrintableCase cases[] = {
      {"plain name kept", "NOTES.TXT", "NOTES.TXT"},
      {"Esc and BEL", "A\x1b]2;X\x07" "B", "A\xef\xbf\xbd]2;X\xef\xbf\xbd" "B"},
      {"DEL", "\x7f", "\xef\xbf\xbd"},
      {"C1 control in UTF-8", "\xc2\x9b" "1m", "\xef\xbf\xbd" "1m"},
      {"no-break space kept", "\xc2\xa0", "\xc2\xa0"},
      {"letters beyond ASCII kept", "citt\xc3\xa0", "citt\xc3\xa0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlsReplaced(c.bytes), c.shown) << c.name;
}

TEST(PrintableTest, FitToColumnsCountsWhatTheTerminalShows) {
  // The C library decodes multibyte characters and gives their widths by LC_CTYPE, so a UTF-8
  // locale must be set before the calls.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // A character that would be cut in half is left out and not made up with a blank: in 3 columns
  // only the first of two double-width characters fits. An escape is plain text here and may be
  // cut inside.
  const struct {
    const char* shown;
    int columns;
    const char* fitted;
  } cases[] = {
      {"NOTES.TXT", 5, "NOTES"},
      {"NOTES.TXT", 40, "NOTES.TXT"},
      {"NOTES.TXT", 0, ""},
      {"citt\xc3\xa0 ok", 5, "citt\xc3\xa0"},
      {"\xe6\x97\xa5\xe6\x9c\xac", 3, "\xe6\x97\xa5"},  // two columns each
      {"\xe6\x97\xa5\xe6\x9c\xac", 4, "\xe6\x97\xa5\xe6\x9c\xac"},
      {"e\xcc\x81x", 1, "e\xcc\x81"},  // the mark takes no column
      {"\\u202e", 3, "\\u2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitToColumns(c.shown, c.columns), c.fitted) << c.shown << " " << c.columns;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace morsemid
