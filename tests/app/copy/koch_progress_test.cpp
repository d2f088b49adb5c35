#include "app/copy/koch_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/lessons/koch_order.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

TEST(KochProgressTest, TheLessonAfterACopy) {
  const struct {
    int lesson, percent, groups, pass, after;
  } cases[] = {
      {1, 100, 25, 90, 2},  {1, 90, 25, 90, 2},   {1, 89, 25, 90, 1},  {1, 100, 24, 90, 1},
      {6, 96, 40, 90, 7},   {6, 96, 40, 100, 6},  {6, 50, 25, 50, 7},  {6, 49, 99, 50, 6},
      {40, 100, 25, 90, 40}, {39, 100, 25, 90, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LessonAfterCopy(c.lesson, c.percent, c.groups, c.pass), c.after)
        << c.lesson << " at " << c.percent << " % of " << c.groups << ", pass " << c.pass;
  }
}

CopyRecord Copy(int lesson, int percent, int groups, std::vector<std::pair<std::string, int>> errors = {}) {
  return {"2026-12-25T01:30:00Z", "KOCH " + std::to_string(lesson), "20 WPM", percent, std::move(errors),
          kCopyKind, lesson, groups, {}, {}};
}

CopyRecord OtherSession(const char* kind, int lesson = 0) {
  return {"2026-12-25T01:30:00Z", "--text", "20 WPM", 50, {{"X", 1}}, kind, lesson, 25, {}, {}};
}

using KochProgressFileTest = testing::TempDirTest;

// The lesson the history has reached follows its last copy of a Koch
// lesson, whatever came after it (drills, copies of other texts).
TEST_F(KochProgressFileTest, TheLessonReachedFromTheLastKochCopy) {
  const struct {
    const char* what;
    std::vector<CopyRecord> history;
    int lesson;
    std::string said;
  } cases[] = {
      {"a fresh history", {}, 1, "the first lesson, no Koch lesson copied yet"},
      {"only other texts", {OtherSession(kCopyKind), OtherSession("drill", 5)}, 1,
       "the first lesson, no Koch lesson copied yet"},
      {"a copy of 100 % of 25 groups", {Copy(1, 100, 25)}, 2, "after 100 % of 25 groups of lesson 1"},
      {"a copy under the pass mark", {Copy(1, 100, 25), Copy(2, 89, 30)}, 2,
       "again: 89 % of 30 groups of lesson 2, 90 % of 25 moves on"},
      {"too few groups", {Copy(3, 100, 24)}, 3, "again: 100 % of 24 groups of lesson 3, 90 % of 25 moves on"},
      {"drills and texts after it", {Copy(4, 95, 25), OtherSession("drill", 9), OtherSession(kCopyKind)}, 5,
       "after 95 % of 25 groups of lesson 4"},
      {"a lesson taken by its number", {Copy(4, 95, 25), Copy(9, 60, 25)}, 9,
       "again: 60 % of 25 groups of lesson 9, 90 % of 25 moves on"},
      {"the last lesson passed", {Copy(40, 100, 25)}, 40, "the last lesson again, after 100 % of 25 groups of lesson 40"},
  };
  const std::string path = (dir() / "history.tsv").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    for (const CopyRecord& record : c.history) ASSERT_EQ(AppendToHistory(path, record), std::nullopt);
    const KochProgress progress = KochProgressOf(path, kDefaultPassPercent);
    EXPECT_EQ(progress.lesson, c.lesson);
    EXPECT_EQ(ReachedText(progress, kDefaultPassPercent), c.said);
    EXPECT_EQ(progress.problem, "");
  }
  // Without a place for the history: the first lesson.
  EXPECT_EQ(KochProgressOf(std::nullopt, kDefaultPassPercent).lesson, 1);
  EXPECT_FALSE(KochProgressOf(std::nullopt, kDefaultPassPercent).last_copy.has_value());
}

// One reading gives both: the last copy of a Koch lesson however far back,
// and the last sessions of any kind for the signs to weight; a line that
// is not a record is one warning, and the rest still counts.
TEST_F(KochProgressFileTest, TheLastSessionsAndTheLastCopyAtOnce) {
  const std::string path = (dir() / "history.tsv").string();
  ASSERT_EQ(AppendToHistory(path, Copy(3, 92, 25, {{"R", 2}})), std::nullopt);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(AppendToHistory(path, OtherSession("drill", 3)), std::nullopt);
  WriteFile("history.tsv", ReadFile("history.tsv") + "a line of another program\n");
  ASSERT_EQ(AppendToHistory(path, OtherSession(kCopyKind)), std::nullopt);
  const KochProgress progress = KochProgressOf(path, 90);
  EXPECT_EQ(progress.lesson, 4);
  ASSERT_TRUE(progress.last_copy.has_value());
  EXPECT_EQ(progress.last_copy->koch_lesson, 3);
  ASSERT_EQ(progress.recent.size(), static_cast<std::size_t>(kWeakChecks));
  EXPECT_EQ(progress.recent.back(), OtherSession(kCopyKind));
  EXPECT_EQ(WeakSigns(progress.recent), (std::map<std::string, int>{{"X", 10}}));
  EXPECT_EQ(progress.problem, path + ": line 15 is not a record of the history: it was passed over");
  // A higher mark: the same copy no longer moves on.
  EXPECT_EQ(KochProgressOf(path, 95).lesson, 3);
}

}  // namespace
}  // namespace morsemid
