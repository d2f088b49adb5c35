/*
 * Checks the lookups that fold Latin letters and typographic signs, first against fixed pairs and
 * then by sweeps over Unicode ranges. CapitalOf gives back unchanged what it has no capital for,
 * while the other three lookups answer 0. BaseLetterOf works on capitals, so a small letter goes
 * through CapitalOf first. The last sweep holds BaseLetterOf and ComposedLetter to each other, so
 * changing one may mean changing the other.
 */
#include "convert/text/letter_folding.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/code_page.h"

namespace morsemid {
namespace {

std::string Utf8(char32_t character) {
  std::string text;
  AppendUtf8(character, text);
  return text;
}

TEST(CapitalOfTest, Cases) {
  // What has no capital here must come back as itself: ß, digits and signs, but also ω and д,
  // since the folding covers Latin letters only.
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'}, {U'é', U'É'}, {U'à', U'À'}, {U'ø', U'Ø'},
      {U'þ', U'Þ'}, {U'ð', U'Ð'}, {U'ÿ', U'Ÿ'}, {U'ĝ', U'Ĝ'}, {U'ĥ', U'Ĥ'}, {U'ĵ', U'Ĵ'},
      {U'ŝ', U'Ŝ'}, {U'ı', U'I'}, {U'ſ', U'S'}, {U'ł', U'Ł'}, {U'ș', U'Ș'}, {U'ṃ', U'Ṃ'},
      {U'ỹ', U'Ỹ'}, {U'ß', U'ß'}, {U'1', U'1'}, {U'<', U'<'}, {U'÷', U'÷'}, {U'µ', U'µ'},
      {U'ω', U'ω'}, {U'д', U'д'},
  };
  for (const auto& [character, capital] : cases) {
    EXPECT_EQ(CapitalOf(character), capital) << Utf8(character);
  }
}

// Unicode orders these blocks so that each lower-case letter is easy to
// find from its capital: the rule checks every row of the folding table.
TEST(CapitalOfTest, FollowsTheLayoutOfTheLatinBlocks) {
  // A small letter of Latin-1 is 0x20 above its capital: é (0xE9) must give É (0xC9). The range
  // ends at Þ (0xDE) because the next code is the small letter ß.
  for (char32_t capital = 0xC0; capital <= 0xDE; ++capital) {
    // × (0xD7) and ÷ (0xF7) lie 0x20 apart as a pair of letters would, but neither is a letter.
    if (capital == U'×') continue;
    EXPECT_EQ(CapitalOf(capital + 0x20), capital) << Utf8(capital);
    EXPECT_EQ(CapitalOf(capital), capital) << Utf8(capital);
  }
  // Here capitals are even and the small letter is the next code, as Ĉ (0x108) and ĉ (0x109). The
  // run stops before 0x130, where İ and ı stand side by side without being a pair.
  for (char32_t capital = 0x100; capital < 0x130; capital += 2) {
    EXPECT_EQ(CapitalOf(capital + 1), capital) << Utf8(capital);
  }
  for (char32_t capital = 0x1E00; capital < 0x1E96; capital += 2) {
    EXPECT_EQ(CapitalOf(capital + 1), capital) << Utf8(capital);
  }
}

TEST(BaseLetterOfTest, Cases) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'Á', U'A'}, {U'Ì', U'I'}, {U'Ò', U'O'}, {U'Ù', U'U'}, {U'Ý', U'Y'}, {U'Ÿ', U'Y'},
      {U'Ő', U'O'}, {U'Ș', U'S'}, {U'Ț', U'T'}, {U'Ł', U'L'}, {U'Đ', U'D'}, {U'Ħ', U'H'},
      {U'Ø', U'O'}, {U'Ð', U'D'}, {U'Ĉ', U'C'}, {U'Ŭ', U'U'}, {U'Ǆ', 0},    {U'Æ', 0},
      {U'Þ', 0},    {U'ß', 0},    {U'A', 0},    {U'á', 0},    {U'1', 0},    {U'Ω', 0},
      {U'Ṃ', U'M'}, {U'Ỹ', U'Y'}, {U'İ', U'I'},
  };
  for (const auto& [capital, base] : cases) {
    EXPECT_EQ(BaseLetterOf(capital), base) << Utf8(capital);
  }
}

TEST(BaseLetterOfTest, IsAlwaysABareCapital) {
  for (char32_t character = 0; character < 0x2000; ++character) {
    const char32_t base = BaseLetterOf(CapitalOf(character));
    EXPECT_TRUE(base == 0 || (base >= U'A' && base <= U'Z')) << Utf8(character);
  }
}

TEST(PlainSignOfTest, Cases) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'‘', U'\''}, {U'’', U'\''}, {U'‚', U'\''}, {U'′', U'\''}, {U'“', U'"'}, {U'”', U'"'},
      {U'„', U'"'},  {U'«', U'"'},  {U'»', U'"'},  {U'″', U'"'},  {U'–', U'-'}, {U'—', U'-'},
      {U'‐', U'-'},  {U'−', U'-'},  {U'⁄', U'/'},  {U'\'', 0},    {U'A', 0},    {U'…', 0},
      {U'½', 0},     {U'·', 0},
  };
  for (const auto& [character, plain] : cases) {
    EXPECT_EQ(PlainSignOf(character), plain) << Utf8(character);
  }
}

TEST(ComposedLetterTest, Cases) {
  // Only a bare capital takes an accent: É with a second acute gives 0. So does O with the stroke
  // overlay 0x338, although Ø has O as its base letter.
  const std::tuple<char32_t, char32_t, char32_t> cases[] = {
      {U'E', 0x301, U'É'}, {U'A', 0x300, U'À'}, {U'A', 0x30A, U'Å'}, {U'A', 0x308, U'Ä'},
      {U'C', 0x327, U'Ç'}, {U'N', 0x303, U'Ñ'}, {U'G', 0x302, U'Ĝ'}, {U'S', 0x302, U'Ŝ'},
      {U'Z', 0x30C, U'Ž'}, {U'O', 0x338, 0},    {U'Q', 0x301, 0},    {U'E', U'x', 0},
      {U'É', 0x301, 0},
  };
  for (const auto& [capital, accent, composed] : cases) {
    EXPECT_EQ(ComposedLetter(capital, accent), composed) << Utf8(capital) << " " << static_cast<long>(accent);
  }
}

// Both tables tell of the same letters: the letter under a composed one is
// the capital it was composed from, and each accented capital of Latin-1
// can be written decomposed.
TEST(ComposedLetterTest, AgreesWithTheBaseLetters) {
  for (char32_t capital = U'A'; capital <= U'Z'; ++capital) {
    for (char32_t accent = 0x300; accent <= 0x36F; ++accent) {
      ASSERT_TRUE(IsCombiningAccent(accent));
      const char32_t composed = ComposedLetter(capital, accent);
      // Pairs such as Q with 0x301 have no composed letter and give 0; a pair that has one must
      // lead back to its capital.
      EXPECT_TRUE(composed == 0 || BaseLetterOf(composed) == capital) << Utf8(composed);
    }
  }
  for (char32_t letter = 0xC0; letter <= 0xDD; ++letter) {
    const char32_t base = BaseLetterOf(letter);
    if (base == 0 || letter == U'Ð' || letter == U'Ø') continue;  // a stroke, not an accent
    bool found = false;
    // É (0xC9) has the base E, and the search meets it at accent 0x301.
    for (char32_t accent = 0x300; accent <= 0x36F; ++accent) found = found || ComposedLetter(base, accent) == letter;
    EXPECT_TRUE(found) << Utf8(letter);
  }
}

}  // namespace
}  // namespace morsemid
