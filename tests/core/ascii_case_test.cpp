/*
 * Pins down case handling that touches only the 26 ASCII letters, for byte strings, for single
 * wide characters and for comparison. Tables pair each input with its expected result, and most
 * rows sit just outside the letter ranges or beyond ASCII.
 */
#include "core/ascii_case.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

// Only A-Z and a-z change; the characters beside them in ASCII ('@', '[',
// '`', '{'), digits, and every byte and character beyond ASCII stay.
TEST(AsciiCaseTest, OnlyTheAsciiLettersChangeCase) {
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"", "", ""},
      {"Mp3", "MP3", "mp3"},
      {"@AZ[`az{", "@AZ[`AZ{", "@az[`az{"},
      {"0-9 ./_", "0-9 ./_", "0-9 ./_"},
      {"caff\xc3\xa8 \xc3\x88", "CAFF\xc3\xa8 \xc3\x88", "caff\xc3\xa8 \xc3\x88"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiUppercase(c.text), c.upper) << c.text;
    EXPECT_EQ(AsciiLowercase(c.text), c.lower) << c.text;
  }
}

TEST(AsciiCaseTest, WideCharactersBeyondAsciiStay) {
  const struct {
    char32_t character;
    char32_t upper;
    char32_t lower;
  } cases[] = {
      {U'a', U'A', U'a'}, {U'z', U'Z', U'z'}, {U'M', U'M', U'm'}, {U'`', U'`', U'`'},
      {U'{', U'{', U'{'}, {U'\u00e9', U'\u00e9', U'\u00e9'}, {U'\u00c9', U'\u00c9', U'\u00c9'},
      {U'\uff41', U'\uff41', U'\uff41'},  // a fullwidth small a
  };
  for (const auto& c : cases) {
    // The character is printed as its number, because a char32_t cannot be streamed to a narrow
    // stream in C++20.
    EXPECT_EQ(AsciiUpper(c.character), c.upper) << static_cast<unsigned>(c.character);
    EXPECT_EQ(AsciiLower(c.character), c.lower) << static_cast<unsigned>(c.character);
  }
}

// The pairs "[" and "{", "@" and "`", and the bytes A8 and 88 each differ only in bit 0x20, as "A"
// and "a" do. A comparison that merely ignored that bit would wrongly call them the same.
TEST(AsciiCaseTest, SameIgnoringCaseOnlyForAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"wav", "WAV", true},      {"Wav", "wAV", true},   {"", "", true},
      {"wav", "wa", false},      {"[", "{", false},      {"@", "`", false},
      {"\xc3\xa8", "\xc3\x88", false},                    {"mp3", "mp4", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Asked again with the sides swapped, since the answer must not depend on the order.
    EXPECT_EQ(SameIgnoringAsciiCase(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace morsemid
