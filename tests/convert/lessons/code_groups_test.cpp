/*
 * Checks how a typed set becomes a list of distinct signs, how a weighted pool is filled and drawn
 * from, and how a row of signs is shortened to ranges. The set and range tests walk tables of
 * inputs and expected results. The group test draws many groups from one fixed seed and takes each
 * apart again.
 */
#include "convert/lessons/code_groups.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

struct SignsCase {
  const char* set;
  Alphabet alphabet;
  std::vector<std::string> signs;
};

TEST(CodeGroupsTest, SignsOfASetAreTheKeyableOnesOnce) {
  // Letters become capitals, spaces are dropped and a repeat keeps only its first place: "a A
  // b,a" gives A, B and the comma. A set with nothing keyable gives an empty list.
  const SignsCase cases[] = {
      {"abc", Alphabet::kStandard, {"A", "B", "C"}},
      {"a A  b,a", Alphabet::kStandard, {"A", "B", ","}},
      {"#%*", Alphabet::kStandard, {}},
      {"", Alphabet::kStandard, {}},
      {"e<AR>k", Alphabet::kExtended, {"E", "<AR>", "K"}},
      {"<AR>", Alphabet::kStandard, {"A", "R"}},  // no prosigns without --extended
      {"é", Alphabet::kExtended, {"É"}},
  };
  for (const SignsCase& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(SignsOf(c.set, c.alphabet), c.signs);
  }
}

TEST(CodeGroupsTest, AGroupHasItsSizeAndOnlyThePoolsSigns) {
  SignPool pool;
  pool.Add("A", 1);
  pool.Add("<AR>", 1);
  SeededRandom random(5);
  bool shortest = false;
  bool longest = false;
  for (int i = 0; i < 500; ++i) {
    const std::string group = CodeGroup(pool, GroupSize{2, 4}, random);
    std::string rest = group;
    int signs = 0;
    while (!rest.empty()) {
      // A '<' can only begin the four bytes of <AR>, so a group splits without separators:
      // "A<AR>A" is six bytes but three signs.
      const std::size_t length = rest.front() == '<' ? 4 : 1;
      ASSERT_TRUE(rest.substr(0, length) == "A" || rest.substr(0, length) == "<AR>") << group;
      rest.erase(0, length);
      ++signs;
    }
    ASSERT_GE(signs, 2);
    ASSERT_LE(signs, 4);
    shortest = shortest || signs == 2;
    longest = longest || signs == 4;
  }
  // Both ends of the range must turn up, or a generator stuck at three signs would pass.
  EXPECT_TRUE(shortest && longest);
}

TEST(CodeGroupsTest, AddingASignAgainAddsToItsWeight) {
  SignPool pool;
  pool.Add("K", 1);
  pool.Add("M", 1);
  pool.Add("K", 1);
  EXPECT_EQ(pool.signs, (std::vector<std::string>{"K", "M"}));
  EXPECT_EQ(pool.weights, (std::vector<std::uint32_t>{2, 1}));
  EXPECT_FALSE(pool.Favour("Q", 1));
}

// Three or more signs in a row of ASCII are one run; two are two signs.
TEST(CodeGroupsTest, SignRunsTextJoinsRunsOfThreeOrMore) {
  const struct {
    std::string_view signs;
    const char* text;
  } cases[] = {
      {kDefaultGroupSigns, "A-Z, 0-9"},
      {"", ""},
      {"K", "K"},
      {"KL", "K, L"},
      {"KLM", "K-M"},
      {"KMURES", "K, M, U, R, E, S"},
      {"ABCXYZ", "A-C, X-Z"},
      {"ABD0129", "A, B, D, 0-2, 9"},
      {"ZYX", "Z, Y, X"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignRunsText(c.signs), c.text) << c.signs;
}

}  // namespace
}  // namespace morsemid
