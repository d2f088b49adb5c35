/*
 * Sets a drill's speed from its answers and sums the answers up at the end. DrillPace moves the
 * speed after each answer, between limits that DrillFastest can supply. SummaryOf counts and ranks
 * the finished list, and DrillRecord takes that summary and the same answers to fill the history's
 * record.
 */
#include "app/drill/drill_tally.h"

#include <algorithm>

namespace morsemid {
namespace {

// The entry of `sign` in `list`, added at its end when missing.
template <typename Entry>
Entry& EntryOf(std::vector<Entry>& list, const std::string& sign) {
  // A linear search keeps the entries in the order their signs first came, which the stable sorts
  // in SummaryOf rely on for ties.
  auto found = std::find_if(list.begin(), list.end(), [&sign](const Entry& e) { return e.first == sign; });
  if (found != list.end()) return *found;
  // The reference holds only until the next entry is added, as the vector may then move.
  return list.emplace_back(sign, typename Entry::second_type{});
}

}  // namespace

int DrillFastest(int start, std::optional<int> max_wpm) {
  const int fastest = max_wpm.value_or(start + kDrillSpeedRoom);
  // The start has the last word: from 55 without a maximum, 65 is cut to 60; from 20 with a
  // maximum of 15, the result is 20.
  return std::max(start, std::min(fastest, kDrillWpmRange.highest));
}

DrillPace::DrillPace(int slowest, int fastest)
    : slowest_(slowest), fastest_(std::max(slowest, fastest)), wpm_(slowest) {}

void DrillPace::Answered(bool right) {
  if (!right) {
    // One miss throws away the whole run, so four right answers, a miss and one more right leave
    // the count at 1.
    in_a_row_ = 0;
    wpm_ = std::max(slowest_, wpm_ - 1);
    return;
  }
  if (++in_a_row_ < kRightInARow) return;
  // The count starts afresh after each step, so from 20 WPM five right answers give 21 and it
  // takes five more for 22. At the fastest speed it restarts too.
  in_a_row_ = 0;
  wpm_ = std::min(fastest_, wpm_ + 1);
}

DrillSummary SummaryOf(const std::vector<DrillAnswer>& answers, int start_wpm, int end_wpm) {
  DrillSummary summary;
  summary.start_wpm = start_wpm;
  summary.end_wpm = end_wpm;
  summary.signs = static_cast<int>(answers.size());
  std::vector<int> all_times;
  std::vector<std::pair<std::string, std::vector<int>>> times;
  for (const DrillAnswer& answer : answers) {
    if (answer.right()) {
      ++summary.right;
      all_times.push_back(answer.milliseconds);
      EntryOf(times, answer.sign).second.push_back(answer.milliseconds);
    } else {
      ++EntryOf(summary.missed, answer.sign).second;
    }
  }
  // Whole-number division rounds down: 2 right of 3 give 66. Without answers the percentage stays
  // 0 and nothing is divided by zero.
  if (summary.signs > 0) summary.percent = summary.right * 100 / summary.signs;
  summary.median_milliseconds = MedianOf(all_times);
  for (const auto& [sign, its_times] : times) summary.slowest.emplace_back(sign, MedianOf(its_times));
  const auto more = [](const auto& a, const auto& b) { return a.second > b.second; };
  std::stable_sort(summary.slowest.begin(), summary.slowest.end(), more);
  std::stable_sort(summary.missed.begin(), summary.missed.end(), more);
  return summary;
}

CopyRecord DrillRecord(const std::vector<DrillAnswer>& answers, const DrillSummary& summary,
                       const std::string& source, int koch_lesson, std::time_t when) {
  CopyRecord record;
  record.date = HistoryDate(when);
  record.source = source;
  record.speed = std::to_string(summary.start_wpm) + " WPM to " + std::to_string(summary.end_wpm) + " WPM";
  record.percent = summary.percent;
  record.errors = summary.missed;
  record.kind = kDrillKind;
  record.koch_lesson = koch_lesson;
  record.groups = summary.signs;
  for (const DrillAnswer& answer : answers) {
    auto counts = std::find_if(record.signs.begin(), record.signs.end(),
                               [&answer](const CopyRecord::SignCounts& c) { return c.sign == answer.sign; });
    // The insertion may move the vector, so the iterator is taken anew from its result.
    if (counts == record.signs.end()) counts = record.signs.insert(record.signs.end(), {answer.sign, 0, 0});
    ++counts->sent;
    auto times = std::find_if(record.times.begin(), record.times.end(),
                              [&answer](const CopyRecord::SignTimes& t) { return t.sign == answer.sign; });
    // A sign that was never answered right has its counts in the record but no entry among the
    // times.
    if (!answer.right()) continue;
    ++counts->right;
    if (times == record.times.end()) times = record.times.insert(record.times.end(), {answer.sign, {}});
    times->milliseconds.push_back(answer.milliseconds);
  }
  return record;
}

}  // namespace morsemid
