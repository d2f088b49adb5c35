/*
 * Checks how signs become dots and dashes in the standard and the extended alphabet. ElementsIn
 * takes one code point, ElementsOfSign takes the sign as UTF-8 text and also reads prosigns in
 * angle brackets, and SignLength cuts a text into such signs. An empty result means that the
 * alphabet has no code for the sign. The extended list is compared in both directions, so an added
 * sign is noticed as well as a lost one.
 */
#include "convert/morse/alphabet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/code_page.h"
#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"

namespace morsemid {
namespace {

// The result is copied into a string of its own, so it does not depend on `room`, which ends with
// this function.
std::string ElementsOfSign(std::string_view sign, Alphabet alphabet = Alphabet::kExtended) {
  std::string room;
  return std::string(morsemid::ElementsOfSign(sign, alphabet, room));
}

std::string Utf8(char32_t character) {
  std::string text;
  AppendUtf8(character, text);
  return text;
}

// The extended signs as Morse operators write them.
const std::pair<char32_t, std::string_view> kExtendedCases[] = {
    {U':', "---..."},  {U'(', "-.--."},  {U')', "-.--.-"}, {U'"', ".-..-."}, {U'+', ".-.-."},
    {U'@', ".--.-."},  {U'É', "..-.."},  {U'!', "-.-.--"}, {U'&', ".-..."},  {U';', "-.-.-."},
    {U'$', "...-..-"}, {U'_', "..--.-"}, {U'À', ".--.-"},  {U'Å', ".--.-"},  {U'Ä', ".-.-"},
    {U'Æ', ".-.-"},    {U'Ç', "-.-.."},  {U'È', ".-..-"},  {U'Ð', "..--."},  {U'Ñ', "--.--"},
    {U'Ö', "---."},    {U'Ø', "---."},   {U'Ü', "..--"},   {U'ß', "...--.."}, {U'Þ', ".--.."},
    {U'Ĝ', "--.-."},   {U'Ĥ', "----"},   {U'Ĵ', ".---."},  {U'Ŝ', "...-."},
};

TEST(AlphabetTest, EveryExtendedSignHasItsCodeInTheExtendedAlphabetOnly) {
  for (const auto& [character, elements] : kExtendedCases) {
    EXPECT_EQ(ElementsIn(Alphabet::kExtended, character), elements) << Utf8(character);
    EXPECT_TRUE(ElementsIn(Alphabet::kStandard, character).empty()) << Utf8(character);
    EXPECT_EQ(ElementsOfSign(Utf8(character)), elements) << Utf8(character);
    EXPECT_EQ(ElementsOfSign(Utf8(character), Alphabet::kStandard), "") << Utf8(character);
  }
}

TEST(AlphabetTest, TheExtendedListHoldsNothingElse) {
  std::set<char32_t> expected;
  for (const auto& extended_case : kExtendedCases) expected.insert(extended_case.first);
  std::set<char32_t> listed;
  for (const MorseCode& sign : ExtendedSigns()) {
    // insert reports false for a sign already seen, which catches duplicates that the set
    // comparison below would hide; that comparison in turn finds signs missing from the list.
    EXPECT_TRUE(listed.insert(sign.character).second) << "twice: " << Utf8(sign.character);
    EXPECT_EQ(expected.count(sign.character), 1u) << Utf8(sign.character);
  }
  EXPECT_EQ(listed, expected);
}

TEST(AlphabetTest, TheExtendedAlphabetHoldsTheStandardOne) {
  for (const MorseCode& code : MorseTable()) {
    const char32_t character = code.character;
    EXPECT_EQ(ElementsIn(Alphabet::kStandard, character), code.elements) << Utf8(character);
    EXPECT_EQ(ElementsIn(Alphabet::kExtended, character), code.elements) << Utf8(character);
  }
  // No standard character is given a second code by the extended list.
  for (const MorseCode& sign : ExtendedSigns()) {
    EXPECT_TRUE(ElementsIn(Alphabet::kStandard, sign.character).empty()) << Utf8(sign.character);
  }
}

// No case is folded: É has a code and é has none, so a text has to be in upper case before its
// signs are looked up.
TEST(AlphabetTest, NoCodeForLowerCaseBlanksBracketsOrFarCharacters) {
  for (const char32_t character : {U'a', U'é', U' ', U'<', U'>', U'#', U'\n', U'Ω', U'語', char32_t{0x17F}}) {
    EXPECT_TRUE(ElementsIn(Alphabet::kExtended, character).empty()) << Utf8(character);
    EXPECT_TRUE(ElementsOfSign(Utf8(character)).empty()) << Utf8(character);
  }
}

// <AR> joins .- and .-. into .-.-. and <A1> shows that digits join too. SignLength counts the
// brackets, so <AR> is 4 long.
TEST(AlphabetTest, ProsignsAreTheirLettersRunTogether) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<AR>", ".-.-."},      {"<SK>", "...-.-"},   {"<BT>", "-...-"},
      {"<KN>", "-.--."},      {"<HH>", "........"}, {"<SOS>", "...---..."},
      {"<VE>", "...-."},      {"<A1>", ".-.----"},
  };
  for (const auto& [sign, elements] : cases) {
    EXPECT_EQ(ElementsOfSign(sign), elements) << sign;
    EXPECT_EQ(ElementsOfSign(sign, Alphabet::kStandard), "") << sign;
    EXPECT_EQ(SignLength(sign, 0), sign.size()) << sign;
  }
  // Refused are an empty prosign, lower case, a blank inside, a letter beyond ASCII even though É
  // alone has a code, and a missing closing bracket.
  for (const std::string_view broken : {"<>", "<ar>", "<A B>", "<É>", "<A"}) {
    EXPECT_TRUE(ElementsOfSign(broken).empty()) << broken;
  }
}

TEST(AlphabetTest, SignLengthCutsAPreparedTextIntoItsSigns) {
  const std::string prepared = "CQ <AR> ÉĜ?<SK>";
  std::vector<std::string_view> signs;
  // The step is in bytes, not characters: É takes two in UTF-8 and <AR> four. The loop needs a
  // length of at least 1 at each position, or it would not end.
  for (std::size_t pos = 0; pos < prepared.size(); pos += SignLength(prepared, pos)) {
    signs.push_back(std::string_view(prepared).substr(pos, SignLength(prepared, pos)));
  }
  const std::vector<std::string_view> expected = {"C", "Q", " ", "<AR>", " ", "É", "Ĝ", "?", "<SK>"};
  EXPECT_EQ(signs, expected);
}

// The usage's list of extended punctuation: every printable ASCII sign
// that only the extended alphabet keys, once each, parted by blanks.
TEST(AlphabetTest, TheExtendedPunctuationIsEveryAsciiSignOnlyTheExtendedAlphabetKeys) {
  std::set<char> keyed_only_when_extended;
  for (char c = '!'; c <= '~'; ++c) {
    if (!ElementsIn(Alphabet::kExtended, static_cast<char32_t>(c)).empty() &&
        ElementsIn(Alphabet::kStandard, static_cast<char32_t>(c)).empty() && c != '<' && c != '>') {
      keyed_only_when_extended.insert(c);
    }
  }
  const std::string text = ExtendedPunctuationText();
  std::set<char> listed;
  // Signs stand at even positions and blanks at odd ones. The last sign may have nothing after it,
  // hence the bound check before text[i + 1] is read.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    EXPECT_TRUE(listed.insert(text[i]).second) << text[i] << " twice in " << text;
    if (i + 1 < text.size()) {
      EXPECT_EQ(text[i + 1], ' ') << text;
    }
  }
  // Two empty sets would be equal, so the comparison below needs a list that holds signs to prove
  // anything.
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(listed, keyed_only_when_extended) << text;
}

}  // namespace
}  // namespace morsemid
