#include "core/code_page.h"

#include <string>

#include <gtest/gtest.h>

namespace morsemid {
namespace {

TEST(Cp437FromNameTest, ControlCharactersKeepTheirGlyphsTheRestAsFromUtf8) {
  const struct {
    const char* what;
    std::string name;
    std::string cp437;
  } cases[] = {
      {"plain name", "NOTES.TXT", "NOTES.TXT"},
      {"Esc and BEL", "A\x1b]2;T\x07" "B.TXT", "A\x1b]2;T\x07" "B.TXT"},
      {"byte 1 and byte 31", "\x01\x1f", "\x01\x1f"},
      {"DEL", "a\x7f", "a\x7f"},
      {"tab and line feed", "a\tb\nc", "a\tb\nc"},
      {"code page 437 letter", "città", "citt\x85"},
      {"outside code page 437", "日本", "??"},
      {"invalid UTF-8 byte", "caf\xe9", "caf?"},
      {"lead byte cut by a control", "\xc3\x1b\xa0", "?\x1b?"},
      {"control between characters", "à\x1bé", "\x85\x1b\x82"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437FromName(c.name), c.cp437) << c.what;
  // The glyphs they show: "←" for Esc, "•" for BEL, "⌂" for DEL.
  EXPECT_EQ(Utf8FromCp437(Cp437FromName("\x1b\x07\x7f")), "←•⌂");
  // Text in general still shows a stand-in for them.
  EXPECT_EQ(Cp437FromUtf8("\x1b"), "?");
}

}  // namespace
}  // namespace morsemid
