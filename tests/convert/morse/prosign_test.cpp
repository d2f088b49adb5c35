#include "convert/morse/prosign.h"

#include <gtest/gtest.h>

#include <string>

namespace morsemid {
namespace {

using Step = ProsignParser::Step;

TEST(ProsignElementsTest, Cases) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"AR", ".-.-."}, {"SK", "...-.-"}, {"BT", "-...-"}, {"KN", "-.--."}, {"HH", "........"},
      {"E", "."},      {"73", "--......--"},
      {"", ""},        {"ar", ""},       {"A-R", ""},     {"A R", ""},     {"ABCDEFGHIJK", ""},
  };
  for (const auto& [letters, elements] : cases) {
    EXPECT_EQ(ProsignElements(letters), elements) << letters;
  }
  EXPECT_FALSE(ProsignElements(std::string(kMaxProsignLetters, 'E')).empty());
}

// The steps for each character fed, one letter a step, and the letters
// the parser gives at the end.
struct ParserCase {
  std::u32string characters;
  std::string steps;  // O ordinary, H held, P prosign, B broken
  std::string letters;
};

char Letter(Step step) {
  switch (step) {
    case Step::kOrdinary:
      return 'O';
    case Step::kHeld:
      return 'H';
    case Step::kProsign:
      return 'P';
    case Step::kBroken:
      return 'B';
  }
  return '?';
}

TEST(ProsignParserTest, Steps) {
  const ParserCase cases[] = {
      {U"A<AR>B", "OHHHPO", "AR"},
      {U"<SK>", "HHHP", "SK"},
      {U"<A B>", "HHB", "A"},  // the caller feeds the blank again, then B and > as ordinary
      {U"<>", "HB", ""},
      {U"<<AR>", "HB", ""},    // the second < breaks the first (and is fed again)
      {U">", "O", ""},
      {U"<A?", "HHB", "A"},
      {U"<ÉA>", "HB", ""},
  };
  for (const ParserCase& parser_case : cases) {
    ProsignParser parser;
    std::string steps;
    for (const char32_t character : parser_case.characters) {
      const Step step = parser.Take(character);
      steps += Letter(step);
      if (step == Step::kBroken) break;
    }
    EXPECT_EQ(steps, parser_case.steps);
    EXPECT_EQ(parser.letters(), parser_case.letters);
  }
}

TEST(ProsignParserTest, AnOpenBracketHoldsNoMoreThanTheLongestProsign) {
  ProsignParser parser;
  ASSERT_EQ(parser.Take(U'<'), Step::kHeld);
  for (std::size_t i = 0; i < kMaxProsignLetters; ++i) ASSERT_EQ(parser.Take(U'E'), Step::kHeld);
  EXPECT_EQ(parser.Take(U'E'), Step::kBroken);
  EXPECT_EQ(parser.letters(), std::string(kMaxProsignLetters, 'E'));
  EXPECT_FALSE(parser.open());
}

TEST(ProsignParserTest, TheEndBreaksAnOpenBracket) {
  ProsignParser parser;
  EXPECT_FALSE(parser.End());
  parser.Take(U'<');
  parser.Take(U'A');
  EXPECT_TRUE(parser.End());
  EXPECT_EQ(parser.letters(), "A");
  EXPECT_FALSE(parser.End());
}

}  // namespace
}  // namespace morsemid
