#include "app/stats/history_stats.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace morsemid {
namespace {

CopyRecord Copy(std::string date, int lesson, int percent, std::vector<CopyRecord::SignCounts> signs) {
  CopyRecord record;
  record.date = std::move(date);
  record.source = "--koch";
  record.speed = "20 WPM";
  record.percent = percent;
  record.kind = kCopyKind;
  record.koch_lesson = lesson;
  record.groups = 25;
  record.signs = std::move(signs);
  return record;
}

// A line of the first five columns: no kind, no lesson, no counts.
CopyRecord FiveColumns(std::string date, int percent) {
  CopyRecord record;
  record.date = std::move(date);
  record.source = "NOTES.TXT";
  record.speed = "15 WPM";
  record.percent = percent;
  record.errors = {{"B", 2}};
  return record;
}

TEST(HistoryStatsTest, SessionsByDateAndOldLinesAmongThem) {
  const std::vector<CopyRecord> records = {FiveColumns("2026-12-20T10:00:00Z", 75),
                                           Copy("2026-12-21T10:00:00Z", 3, 92, {{"K", 4, 4}})};
  const HistoryStats stats = StatsOf(records);
  const std::vector<HistoryStats::Session> expected = {
      {"2026-12-20T10:00:00Z", "copy", 0, "15 WPM", 75},
      {"2026-12-21T10:00:00Z", "copy", 3, "20 WPM", 92},
  };
  EXPECT_EQ(stats.sessions, expected);
  EXPECT_EQ(stats.earlier_sessions, 0);
  // The old line has no counts: the signs come from the other alone.
  EXPECT_EQ(stats.sessions_counted, 1);
  EXPECT_FALSE(stats.empty());
  EXPECT_TRUE(StatsOf({}).empty());
}

TEST(HistoryStatsTest, OnlyTheLastSessionsAreListed) {
  std::vector<CopyRecord> records;
  for (int i = 0; i < kSessionsShown + 5; ++i) records.push_back(Copy("day " + std::to_string(i), 0, i, {}));
  const HistoryStats stats = StatsOf(records);
  ASSERT_EQ(stats.sessions.size(), static_cast<std::size_t>(kSessionsShown));
  EXPECT_EQ(stats.earlier_sessions, 5);
  EXPECT_EQ(stats.sessions.front().date, "day 5");
  EXPECT_EQ(stats.sessions.back().date, "day " + std::to_string(kSessionsShown + 4));
}

TEST(HistoryStatsTest, SignsOverTheLastTenSessionsTheWeakestFirst) {
  std::vector<CopyRecord> records;
  // Older than the last ten: its misses of K no longer count.
  records.push_back(Copy("old", 1, 0, {{"K", 50, 0}}));
  for (int i = 0; i < kWeakChecks; ++i) {
    records.push_back(Copy("new", 1, 90, {{"K", 3, 3}, {"M", 2, i == 0 ? 1 : 2}, {"R", 1, 1}}));
  }
  // Lines of five columns among them take no place of the ten.
  records.insert(records.begin() + 5, FiveColumns("five", 10));
  const HistoryStats stats = StatsOf(records);
  EXPECT_EQ(stats.sessions_counted, kWeakChecks);
  const std::vector<HistoryStats::Sign> expected = {
      {"M", 20, 19, 95, std::nullopt},  // rounded down, as the score
      {"K", 30, 30, 100, std::nullopt},  // as accurate as R, sent more often
      {"R", 10, 10, 100, std::nullopt},
  };
  EXPECT_EQ(stats.signs, expected);
}

TEST(HistoryStatsTest, AnswerTimesAreTheMedianOfTheDrills) {
  CopyRecord drill = Copy("2026-12-23T10:00:00Z", 2, 90, {{"K", 3, 3}, {"M", 1, 1}});
  drill.kind = kDrillKind;
  drill.times = {{"K", {300, 320, 900}}, {"M", {410}}};
  CopyRecord earlier = drill;
  earlier.times = {{"K", {250, 280}}};
  // A copy check's signs have no answer times.
  const HistoryStats stats = StatsOf({earlier, drill, Copy("c", 2, 100, {{"R", 5, 5}})});
  std::map<std::string, std::optional<int>> medians;
  for (const HistoryStats::Sign& sign : stats.signs) medians[sign.sign] = sign.median_ms;
  // K's of 250 280 300 320 900, over both drills.
  const std::map<std::string, std::optional<int>> expected = {{"K", 300}, {"M", 410}, {"R", std::nullopt}};
  EXPECT_EQ(medians, expected);
}

TEST(HistoryStatsTest, TheKochLessonAtEachChange) {
  const std::vector<CopyRecord> records = {
      Copy("d1", 1, 80, {}), Copy("d2", 1, 95, {}), Copy("d3", 0, 60, {}),  // another text between
      Copy("d4", 2, 91, {}), Copy("d5", 1, 70, {}),                          // back to an earlier one
      FiveColumns("d6", 50),
  };
  const std::vector<HistoryStats::LessonStep> expected = {{"d1", 1}, {"d4", 2}, {"d5", 1}};
  EXPECT_EQ(StatsOf(records).lessons, expected);
}

}  // namespace
}  // namespace morsemid
