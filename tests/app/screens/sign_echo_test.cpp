/*
 * Checks the code page bytes EchoedSign gives for a sign in UTF-8: a letter that CP437 holds gets
 * its own byte (É is \x90), another its base letter (Ĝ is G), and Þ a question mark.
 */
#include "app/screens/sign_echo.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "convert/morse/extended_signs.h"

namespace morsemid {
namespace {

TEST(EchoedSignTest, Cases) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"A", "A"},       {" ", " "},       {"?", "?"},        {"<AR>", "<AR>"}, {"É", "\x90"},
      {"Ä", "\x8E"},    {"Å", "\x8F"},    {"Æ", "\x92"},     {"Ç", "\x80"},    {"Ñ", "\xA5"},
      {"Ö", "\x99"},    {"Ü", "\x9A"},    {"ß", "\xE1"},     {"À", "A"},       {"È", "E"},
      {"Ð", "D"},       {"Ø", "O"},       {"Ĝ", "G"},        {"Ĥ", "H"},       {"Ĵ", "J"},
      {"Ŝ", "S"},       {"Þ", "?"},       {"\"", "\""},
  };
  for (const auto& [sign, shown] : cases) {
    EXPECT_EQ(EchoedSign(sign), shown) << sign;
  }
}

// Walks the whole table, so a sign echoed as its raw UTF-8, two bytes for É, would fail.
TEST(EchoedSignTest, EverySignTakesOneCell) {
  for (const MorseCode& sign : ExtendedSigns()) {
    std::string utf8;
    AppendUtf8(sign.character, utf8);
    EXPECT_EQ(EchoedSign(utf8).size(), 1u) << utf8;
  }
}

}  // namespace
}  // namespace morsemid
