/*
 * Checks how a copy taken down by ear is laid against the text that was sent, and how it is
 * scored. ScoreCopy pairs the words and then the signs within them, and its CopyScore carries the
 * aligned signs, the counts behind the percentage and the errors for each sign. Shown flattens the
 * alignment into one string, so that a table row can state it in readable form.
 */
#include "convert/copy/copy_alignment.h"

#include <gtest/gtest.h>

#include <string>

namespace morsemid {
namespace {

// The alignment as three lines: the text, the copy (a gap as '_') and the
// marks ('.' right, 'x' confused, 'm' missed, '+' extra), words apart.
std::string Shown(const CopyScore& score) {
  std::string sent;
  std::string copied;
  std::string marks;
  for (const AlignedWord& word : score.words) {
    // A blank goes into all three lines at once, ahead of every word but the first, so the words
    // stay in step.
    if (!sent.empty()) {
      sent += ' ';
      copied += ' ';
      marks += ' ';
    }
    for (const AlignedSign& sign : word.signs) {
      sent += sign.sent.empty() ? "_" : sign.sent;
      copied += sign.copied.empty() ? "_" : sign.copied;
      // The mark serves as an index, so these characters must keep the order of its enumerators:
      // right, confused, missed, extra.
      marks += ".xm+"[static_cast<int>(sign.mark)];
    }
  }
  return sent + " / " + copied + " / " + marks;
}

TEST(CopyAlignmentTest, AlignsWordByWord) {
  // `in_text` counts the signs of the text alone, so extra signs in the copy do not raise it: "CQ
  // DE K" stays at 5 with TEST added. In the swapped word, R and N of GREEN still match BROWN,
  // which gives 3 + 5 + 2 + 3 = 13 right.
  const struct {
    const char* name;
    const char* text;
    const char* copy;
    const char* alignment;
    int right;
    int in_text;
  } cases[] = {
      {"all right", "PARIS PARIS", "PARIS PARIS", "PARIS PARIS / PARIS PARIS / ..... .....", 10, 10},
      {"missed character does not shift the rest", "THE QUICK FOX", "THE QUCK FOX",
       "THE QUICK FOX / THE QU_CK FOX / ... ..m.. ...", 10, 11},
      {"swapped word", "THE QUICK BROWN FOX", "THE QUICK GREEN FOX",
       "THE QUICK BROWN FOX / THE QUICK GREEN FOX / ... ..... x.xx. ...", 13, 16},
      {"missed word is a gap", "CQ DE IW0ABC K", "CQ IW0ABC K",
       "CQ DE IW0ABC K / CQ __ IW0ABC K / .. mm ...... .", 9, 11},
      {"extra word is a gap", "CQ DE K", "CQ DE TEST K",
       "CQ DE ____ K / CQ DE TEST K / .. .. ++++ .", 5, 5},
      {"extra character", "PARIS", "PARRIS", "PA_RIS / PARRIS / ..+...", 5, 5},
      {"empty copy", "SOS SOS", "", "SOS SOS / ___ ___ / mmm mmm", 0, 6},
      {"blanks as on paper", "HI  THERE", "  HI THERE  ", "HI THERE / HI THERE / .. .....", 7, 7},
      {"prosign is one sign", "<AR> K", "<SK> K", "<AR> K / <SK> K / x .", 1, 2},
      {"national letter is one sign", "CIAÒ", "CIAO", "CIAÒ / CIAO / ...x", 3, 4},
  };
  for (const auto& c : cases) {
    const CopyScore score = ScoreCopy(c.text, c.copy);
    EXPECT_EQ(Shown(score), c.alignment) << c.name;
    EXPECT_EQ(score.signs_right, c.right) << c.name;
    EXPECT_EQ(score.signs_in_text, c.in_text) << c.name;
  }
}

TEST(CopyAlignmentTest, AccuracyIsSignsRightOutOfTheText) {
  // Right are 3 in THE, 4 in QU_CK, 2 in GREEN and 3 in FOX.
  EXPECT_EQ(ScoreCopy("THE QUICK BROWN FOX", "THE QUCK GREEN FOX").percent(), 75);  // 12 of 16
  EXPECT_EQ(ScoreCopy("ABC", "AB").percent(), 66);                                    // rounded down
  EXPECT_EQ(ScoreCopy("PARIS", "PARIS PARIS").percent(), 100);  // an extra word costs nothing
  // A text without signs leaves nothing to divide by and counts as fully right.
  EXPECT_EQ(ScoreCopy("", "").percent(), 100);
  EXPECT_EQ(ScoreCopy("SOS", "").percent(), 0);
}

TEST(CopyAlignmentTest, AtLeastComparesTheExactShare) {
  const CopyScore nine_of_ten = ScoreCopy("ABCDEFGHIJ", "ABCDEFGHI");
  // Nine of ten is exactly 90 %, so the bound itself is enough.
  EXPECT_TRUE(nine_of_ten.AtLeast(90));
  EXPECT_FALSE(nine_of_ten.AtLeast(91));
  // 26 of 29 is 89.66 %: shown as 89, and not yet 90.
  const CopyScore below = ScoreCopy("ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(below.percent(), 89);
  // Compared without rounding: 26 * 100 = 2600 falls short of 90 * 29 = 2610.
  EXPECT_FALSE(below.AtLeast(90));
}

TEST(CopyAlignmentTest, ErrorsBySignMostOftenFirst) {
  const CopyScore score = ScoreCopy("HEH EEH HAT", "HH EE IAT");
  // E missed once; H missed once and confused with I once; nothing else.
  ASSERT_EQ(score.errors.size(), 2u);
  // Missed and confused count together for the order, so H with two errors precedes E with one. A
  // and T, copied without error, get no entry.
  EXPECT_EQ(score.errors[0], (SignErrors{"H", 1, 1}));
  EXPECT_EQ(score.errors[1], (SignErrors{"E", 1, 0}));
}

TEST(CopyAlignmentTest, SignsOfAWord) {
  // Ü is two bytes in UTF-8 and <AR> four characters, yet each is a single sign.
  EXPECT_EQ(SignsOf("A<AR>Ü1"), (std::vector<std::string>{"A", "<AR>", "Ü", "1"}));
  EXPECT_EQ(SignsOf("<A"), (std::vector<std::string>{"<", "A"}));  // no closing bracket
  EXPECT_TRUE(SignsOf("").empty());
}

}  // namespace
}  // namespace morsemid
