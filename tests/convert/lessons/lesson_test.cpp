/*
 * Checks lessons from request to finished groups: which signs the pool holds and with what
 * weights, how a seed fixes the draw, and how a length in minutes becomes a number of groups. Most
 * tests fill a request, pass it with a timing to MakeLesson and examine the groups or the text
 * made from them. The weight test looks at the pool itself, so it needs no drawing.
 */
#include "convert/lessons/lesson.h"

#include <gtest/gtest.h>

#include <map>

#include "convert/timing/keying_speed.h"
#include "convert/lessons/callsigns.h"
#include "convert/lessons/kinds/call_lessons.h"
#include "convert/lessons/kinds/group_lessons.h"
#include "convert/lessons/kinds/koch_lessons.h"
#include "convert/lessons/kinds/word_lessons.h"
#include "convert/morse/morse_keying.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

LessonRequest Koch(int lesson, int count, std::uint64_t seed) {
  LessonRequest request;
  request.kind = &KochLessons();
  request.koch_lesson = lesson;
  request.count = count;
  request.seed = seed;
  return request;
}

TEST(LessonTest, AKochLessonDrawsItsCharactersTheNewestTwiceAsOften) {
  const Lesson lesson = MakeLesson(Koch(5, 10'000, 7), StandardTiming(20));
  ASSERT_EQ(lesson.groups.size(), 10'000u);
  std::map<char, int> seen;
  for (const std::string& group : lesson.groups) {
    // The request names no group size, so five signs is what a Koch lesson gives by itself.
    ASSERT_EQ(group.size(), 5u);
    for (const char sign : group) ++seen[sign];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [sign, count] : seen) {
    ASSERT_NE(std::string("KMURES").find(sign), std::string::npos) << sign;
    // S is the newest sign of lesson 5, the sixth in the order. With weight 2 against 1 for each
    // of the other five, it should take 2/7 of the 50,000 signs, about 14,286 against 7,143. The
    // band from 1.6 to 2.4 leaves room for chance around that ratio of 2.
    if (sign == 'S') continue;
    const double ratio = static_cast<double>(seen['S']) / count;
    EXPECT_GT(ratio, 1.6) << sign;
    EXPECT_LT(ratio, 2.4) << sign;
  }
}

// The seed's lesson stays the same from build to build: a change here breaks
// every lesson a learner means to make again.
TEST(LessonTest, ASeedMakesTheSameLessonAlways) {
  const Lesson lesson = MakeLesson(Koch(5, 3, 7), StandardTiming(20));
  EXPECT_EQ(lesson.name, "KOCH 5");
  EXPECT_EQ(lesson.Key(), "RKRSS\nKSKSM\nRESSS\n");
  EXPECT_EQ(lesson.Text(), "RKRSS KSKSM RESSS");
  // Without a second seed, a generator that ignored its seed would pass as well.
  EXPECT_NE(MakeLesson(Koch(5, 3, 8), StandardTiming(20)).Key(), lesson.Key());
}

TEST(LessonTest, WeightAddsToTheNewest) {
  LessonRequest request = Koch(2, 0, 1);
  request.weighted = {"K", "U"};
  const SignPool pool = LessonPool(request);
  EXPECT_EQ(pool.signs, (std::vector<std::string>{"K", "M", "U"}));
  // Lesson 2 starts as K 1, M 1 and U 2, U being the newest. Naming K and U adds 1 to each, which
  // gives 2, 1 and 3.
  EXPECT_EQ(pool.weights, (std::vector<std::uint32_t>{2, 1, 3}));
  request.kind = &GroupLessons();
  request.weighted.clear();
  EXPECT_EQ(LessonPool(request).signs.size(), 36u);  // A to Z, 0 to 9
}

// The minutes are both what the request asks for and what the keyed text is measured against.
struct MinutesCase {
  const LessonKind* kind;
  KeyingSpeed speed;
  double minutes;
};

// The minutes a lesson counts are the minutes its text lasts as the keyer
// lays it down, within one group: with Farnsworth spacing and extra word
// space too.
TEST(LessonTest, MinutesArePlayingTimeWithinOneGroup) {
  const MinutesCase cases[] = {
      {&GroupLessons(), {20, std::nullopt, 0}, 2},
      {&KochLessons(), {30, 10, 0}, 0.1},
      {&WordLessons(), {12, std::nullopt, 5}, 3.5},
      {&CallLessons(), {60, std::nullopt, 0}, 10},
      {&CallLessons(), {25, 12, 3}, 1.5},
  };
  for (const MinutesCase& c : cases) {
    SCOPED_TRACE(c.minutes);
    const Timing timing = TimingFor(c.speed);
    LessonRequest request;
    request.kind = c.kind;
    request.koch_lesson = 10;
    request.minutes = c.minutes;
    request.seed = 11;
    const Lesson lesson = MakeLesson(request, timing);
    const double unit_seconds = static_cast<double>(timing.unit_microseconds) / 1e6;
    const double seconds = testing::KeyedUnits(lesson.Text(), timing) * unit_seconds;
    // Groups differ in length, so the tolerance is measured rather than fixed: repeating the last
    // group and taking the difference gives its own time plus the space before it. The lesson may
    // miss the requested time by that much, either way.
    Lesson one_more = lesson;
    one_more.groups.push_back(lesson.groups.back());
    const double group_seconds =
        (testing::KeyedUnits(one_more.Text(), timing) - testing::KeyedUnits(lesson.Text(), timing)) *
        unit_seconds;
    EXPECT_LE(std::abs(seconds - c.minutes * 60), group_seconds);
  }
}

TEST(LessonTest, WordsComeFromTheListGiven) {
  LessonRequest request;
  request.kind = &WordLessons();
  request.words = {"CQ", "DE"};
  request.count = 50;
  const Lesson lesson = MakeLesson(request, StandardTiming(20));
  for (const std::string& word : lesson.groups) EXPECT_TRUE(word == "CQ" || word == "DE") << word;
  EXPECT_EQ(lesson.name, "WORDS");
}

}  // namespace
}  // namespace morsemid
