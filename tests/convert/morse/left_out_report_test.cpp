/*
 * Checks the tally of characters that have no Morse code and the sentence written from it.
 * ReportOf feeds a string to Count one code point at a time, and the tests then read the totals,
 * the entries and the text of Message. The later tests derive their expected numbers from
 * kShownCharacters instead of fixing its value. Message takes a flag: true lets printable
 * characters through as UTF-8, false keeps the whole line ASCII.
 */
#include "convert/morse/left_out_report.h"

#include <gtest/gtest.h>

#include "convert/text/text_encoding.h"

namespace morsemid {
namespace {

LeftOutReport ReportOf(std::u32string_view characters) {
  LeftOutReport report;
  for (const char32_t character : characters) report.Count(character);
  return report;
}

TEST(LeftOutReportTest, CountsEachCharacterInTheOrderItFirstCame) {
  // "#" stands at positions 0, 2, 3 and 6, so its one entry reaches 4; with 2 for "%" and 1 for
  // "~" the counts add up to the total of 7.
  const LeftOutReport report = ReportOf(U"#%##%~#");
  EXPECT_EQ(report.total(), 7u);
  ASSERT_EQ(report.entries().size(), 3u);
  EXPECT_EQ(report.entries()[0].character, U'#');
  EXPECT_EQ(report.entries()[0].count, 4u);
  EXPECT_EQ(report.entries()[1].character, U'%');
  EXPECT_EQ(report.entries()[1].count, 2u);
  EXPECT_EQ(report.entries()[2].character, U'~');
  EXPECT_EQ(report.entries()[2].count, 1u);
}

TEST(LeftOutReportTest, Messages) {
  const std::pair<std::u32string, std::string> cases[] = {
      {U"", ""},
      {U"#%#", "3 characters have no Morse code and were left out: \"#\" ×2, \"%\" ×1"},
      {U"#", "1 character has no Morse code and was left out: \"#\" ×1"},
      {U"\x07\t\x7F", "3 characters have no Morse code and were left out: \"\\x07\" ×1, \"\\x09\" ×1, "
                      "\"\\x7f\" ×1"},
      {U"\"\\", "2 characters have no Morse code and were left out: \"\\\"\" ×1, \"\\\\\" ×1"},
      {U"Ω語😀", "3 characters have no Morse code and were left out: \"Ω\" ×1, \"語\" ×1, \"😀\" ×1"},
      {U"\u0085\u200B\uFEFF\u00AD\u0301",
       "5 characters have no Morse code and were left out: \"\\u0085\" ×1, \"\\u200b\" ×1, "
       "\"\\ufeff\" ×1, \"\\u00ad\" ×1, \"\\u0301\" ×1"},
      // What the report once showed raw: the Arabic letter mark, a
      // variation selector, a tag character, the Mongolian vowel
      // separator, a Hangul filler, a lone enclosing mark, a noncharacter.
      {U"\u061C\uFE0F\U000E0041\u180E\u3164\u20DD\uFDD0",
       "7 characters have no Morse code and were left out: \"\\u061c\" ×1, \"\\ufe0f\" ×1, "
       "\"\\U000e0041\" ×1, \"\\u180e\" ×1, \"\\u3164\" ×1, \"\\u20dd\" ×1, \"\\ufdd0\" ×1"},
      {{EscapedByte(0xC3), EscapedByte(0x85)},
       "2 characters have no Morse code and were left out: \"\\xc3\" ×1, \"\\x85\" ×1"},
  };
  for (const auto& [characters, message] : cases) {
    EXPECT_EQ(ReportOf(characters).Message(true), message);
  }
}

TEST(LeftOutReportTest, PlainAsciiForATerminalWithoutUtf8) {
  EXPECT_EQ(ReportOf(U"Ω#😀Ω").Message(false),
            "4 characters have no Morse code and were left out: \"\\u03a9\" x2, \"#\" x1, "
            "\"\\U0001f600\" x1");
}

TEST(LeftOutReportTest, PastTheShownCharactersTheRestIsSummedUp) {
  std::u32string characters;
  // Three characters fall past the shown ones. Repeating the last makes them 1 + 1 + 2 = 4
  // occurrences, while repeating the first raises a shown entry to 2.
  const std::size_t distinct = LeftOutReport::kShownCharacters + 3;
  for (std::size_t i = 0; i < distinct; ++i) characters += static_cast<char32_t>(0x3B1 + i);
  characters += U"\u03B1";                                        // the first one again
  characters += static_cast<char32_t>(0x3B1 + distinct - 1);  // the last one again
  const std::string message = ReportOf(characters).Message(true);
  EXPECT_TRUE(message.starts_with(std::to_string(distinct + 2) + " characters have no Morse code"));
  EXPECT_NE(message.find("\"α\" ×2, \"β\" ×1"), std::string::npos) << message;
  EXPECT_TRUE(message.ends_with(", and 3 other characters ×4")) << message;
}

// Any number of different characters takes the same room: those past the
// shown ones are counted together, never one by one.
TEST(LeftOutReportTest, EveryCodePointOnceIsCountedInTheSameRoom) {
  LeftOutReport report;
  for (char32_t character = 0; character < 0x110000; ++character) report.Count(character);
  report.Count(U'\0');
  report.Count(0x10FFFF);
  EXPECT_EQ(report.total(), 0x110000u + 2);
  // The second 0x10FFFF must not raise this number, although that character has no entry of its
  // own to be found in.
  EXPECT_EQ(report.distinct(), 0x110000u);
  ASSERT_EQ(report.entries().size(), LeftOutReport::kShownCharacters);
  EXPECT_EQ(report.entries()[0].count, 2u);
  EXPECT_EQ(report.entries()[1].count, 1u);
  const std::string message = report.Message(true);
  // U+0000 came twice, so the shown entries hold kShownCharacters + 1 of the 0x110000 + 2
  // characters counted, and the rest is what remains.
  EXPECT_TRUE(message.ends_with(", and " + std::to_string(0x110000 - LeftOutReport::kShownCharacters) +
                                " other characters ×" +
                                std::to_string(0x110000 + 1 - LeftOutReport::kShownCharacters)))
      << message.substr(message.size() - 80);
}

}  // namespace
}  // namespace morsemid
