#include "app/drill/drill_tally.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

TEST(DrillTallyTest, FastestSpeedWithinTheDrillsRange) {
  const struct {
    int start;
    std::optional<int> max_wpm;
    int fastest;
  } cases[] = {
      {20, std::nullopt, 30}, {55, std::nullopt, 60}, {60, std::nullopt, 60},
      {20, 25, 25},           {20, 20, 20},           {20, 12, 20},  // never below the start
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DrillFastest(c.start, c.max_wpm), c.fastest) << c.start << " " << c.max_wpm.value_or(0);
  }
}

// Five right in a row: one faster; a miss: one slower and the run starts
// again; never past either limit.
TEST(DrillTallyTest, PaceFollowsTheAnswers) {
  const struct {
    const char* answers;  // R right, M missed
    int slowest;
    int fastest;
    int wpm;
  } cases[] = {
      {"", 20, 30, 20},
      {"RRRR", 20, 30, 20},
      {"RRRRR", 20, 30, 21},
      {"RRRRRRRRRR", 20, 30, 22},
      {"RRRRRRRRRRRRRRR", 20, 21, 21},  // held at the fastest
      {"RRRRRM", 20, 30, 20},
      {"RRRRMRRRRR", 20, 30, 21},       // the miss broke the run
      {"RRRRRRRRRRMM", 20, 30, 20},
      {"MMM", 20, 30, 20},              // held at the slowest
      {"RRRRRRRRRRMRRRR", 20, 30, 21},
  };
  for (const auto& c : cases) {
    DrillPace pace(c.slowest, c.fastest);
    for (const char* a = c.answers; *a != '\0'; ++a) pace.Answered(*a == 'R');
    EXPECT_EQ(pace.wpm(), c.wpm) << c.answers;
  }
}

TEST(DrillTallyTest, SummaryOfTheFirstAnswers) {
  const std::vector<DrillAnswer> answers{
      {"E", "E", 300}, {"T", "E", 90},  {"E", "E", 200}, {"Q", "Q", 900},
      {"T", "T", 410}, {"Q", "Y", 50},  {"E", "E", 250}, {"Q", "C", 0},
  };
  const DrillSummary summary = SummaryOf(answers, 20, 19);
  EXPECT_EQ(summary.signs, 8);
  EXPECT_EQ(summary.right, 5);
  EXPECT_EQ(summary.percent, 62);  // 62.5 rounded down
  EXPECT_EQ(summary.start_wpm, 20);
  EXPECT_EQ(summary.end_wpm, 19);
  // Of the right answers only: 200 250 300 410 900.
  EXPECT_EQ(summary.median_milliseconds, 300);
  EXPECT_EQ(summary.slowest, (std::vector<std::pair<std::string, int>>{{"Q", 900}, {"T", 410}, {"E", 250}}));
  EXPECT_EQ(summary.missed, (std::vector<std::pair<std::string, int>>{{"Q", 2}, {"T", 1}}));

  const DrillSummary none = SummaryOf({}, 20, 20);
  EXPECT_EQ(none.signs, 0);
  EXPECT_EQ(none.percent, 0);
  EXPECT_EQ(none.median_milliseconds, 0);
  EXPECT_TRUE(none.slowest.empty());
}

// The record reads back from the history as it was made.
TEST(DrillTallyTest, RecordForTheHistory) {
  const std::vector<DrillAnswer> answers{{"K", "K", 310}, {"M", "N", 120}, {"K", "K", 280}, {"M", "M", 400}};
  const DrillSummary summary = SummaryOf(answers, 20, 21);
  const CopyRecord record = DrillRecord(answers, summary, "KOCH 2", 2, 1798162200);
  const std::string line = HistoryLine(record);
  EXPECT_EQ(line, "2026-12-25T01:30:00Z\tKOCH 2\t20 WPM to 21 WPM\t75\tM:1\tdrill\t2\t4\tK:2/2 M:2/1\tK:310,280 M:400\n");
  EXPECT_EQ(ParseHistoryLine(line.substr(0, line.size() - 1)), record);
  EXPECT_EQ(AnswerTimes({record}), (std::map<std::string, std::vector<int>>{{"K", {310, 280}}, {"M", {400}}}));
}

}  // namespace
}  // namespace morsemid
