/*
 * Checks that the built-in word list holds 500 different words made only of capitals, and that
 * WordsOf parts a text into capitalised words, whether it comes in UTF-8 or in code page 437.
 */
#include "convert/lessons/common_words.h"

#include <gtest/gtest.h>

#include <set>

namespace morsemid {
namespace {

TEST(CommonWordsTest, FiveHundredDistinctWordsInCapitals) {
  const auto words = CommonWords();
  EXPECT_EQ(words.size(), 500u);
  const std::set<std::string> distinct(words.begin(), words.end());
  EXPECT_EQ(distinct.size(), words.size());
  for (const std::string& word : words) {
    for (const char letter : word) ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << word;
  }
}

struct WordsCase {
  const char* text;
  Alphabet alphabet;
  std::vector<std::string> words;
};

// Marks around a word fall away, while an apostrophe or slash inside it stays. A text of nothing
// but marks gives an empty list, not an error.
TEST(CommonWordsTest, AWordListIsAnyTextPartedIntoWords) {
  const WordsCase cases[] = {
      {"one\ntwo\r\nthree\n", Alphabet::kStandard, {"ONE", "TWO", "THREE"}},
      {"\"Well,\" she said (twice).", Alphabet::kStandard, {"WELL", "SHE", "SAID", "TWICE"}},
      {"don't 73 QRP/P", Alphabet::kStandard, {"DON'T", "73", "QRP/P"}},
      {"#### ,,, \n", Alphabet::kStandard, {}},
      {"<SK> über", Alphabet::kExtended, {"<SK>", "ÜBER"}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WordsOf(c.text, c.alphabet, std::nullopt), c.words);
  }
}

// The literal is split after \x81 because b and e are hex digits and would be read as part of the
// escape.
TEST(CommonWordsTest, AWordListInCodePage437) {
  // 0x81 is ü in code page 437, and no valid UTF-8.
  EXPECT_EQ(WordsOf("\x81" "ber", Alphabet::kExtended, std::nullopt),
            (std::vector<std::string>{"ÜBER"}));
}

}  // namespace
}  // namespace morsemid
