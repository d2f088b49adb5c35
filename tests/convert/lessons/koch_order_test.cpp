#include "convert/lessons/koch_order.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "convert/morse/alphabet.h"

namespace morsemid {
namespace {

TEST(KochOrderTest, HoldsFortyOneDistinctKeyableCharacters) {
  std::set<std::string_view> seen;
  for (const std::string_view sign : KochOrder()) {
    // Has to end the test on a sign of the wrong size, as sign[0] is read next.
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_FALSE(ElementsIn(Alphabet::kStandard, static_cast<char32_t>(sign[0])).empty()) << sign;
    seen.insert(sign);
  }
  EXPECT_EQ(seen.size(), KochOrder().size());
  // Lesson 1 already holds two characters, so 41 characters make 40 lessons.
  EXPECT_EQ(LastKochLesson(), 40);
}

// The order learners and their other tools know, one sign after another:
// a swap anywhere changes what every lesson after it draws.
TEST(KochOrderTest, IsTheKnownOrderSignBySign) {
  const std::string known = "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";
  std::string order;
  for (const std::string_view sign : KochOrder()) order += sign;
  EXPECT_EQ(order, known);
}

TEST(KochOrderTest, LessonNHoldsTheFirstNPlusOne) {
  const auto first = KochCharacters(kFirstKochLesson);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], "K");
  EXPECT_EQ(first[1], "M");
  const auto fifth = KochCharacters(5);
  ASSERT_EQ(fifth.size(), 6u);
  EXPECT_EQ(fifth.back(), "S");
  const auto last = KochCharacters(LastKochLesson());
  EXPECT_EQ(last.size(), KochOrder().size());
  EXPECT_EQ(last.back(), "X");
}

}  // namespace
}  // namespace morsemid
