#include "core/printable.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace morsemid {
namespace {

struct PrintableCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

TEST(PrintableTest, ControlBytesAndInvalidUtf8BecomeEscapes) {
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
    for (const int second : {0x1b, 0x41, 0x80, 0x9b, 0xa0, 0xbf}) {
      const std::string bytes = {static_cast<char>(first), static_cast<char>(second)};
      const std::string shown = Printable(bytes);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << first << " " << second;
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
  EXPECT_EQ(out.str(), "morsemid: File not found while reading A\\e]2;T\\x07B.TXT\n");
}

}  // namespace
}  // namespace morsemid
