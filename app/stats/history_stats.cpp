/*
 * Turns the records, oldest first, into the figures that the text and the chart show. One forward
 * pass copies the last sessions, a backward pass sums the counts of each sign, and a last forward
 * pass finds where the Koch lesson changes.
 */
#include "app/stats/history_stats.h"

#include <algorithm>

namespace morsemid {

HistoryStats StatsOf(const std::vector<CopyRecord>& records) {
  HistoryStats stats;
  // The smaller of the two keeps the subtractions below from wrapping: 35 records give 30 shown, 5
  // earlier and indices 5 to 34.
  const std::size_t shown = std::min(records.size(), static_cast<std::size_t>(kSessionsShown));
  stats.earlier_sessions = static_cast<int>(records.size() - shown);
  for (std::size_t i = records.size() - shown; i < records.size(); ++i) {
    const CopyRecord& record = records[i];
    stats.sessions.push_back({record.date, record.kind.empty() ? kCopyKind : record.kind,
                              record.koch_lesson, record.speed, record.percent});
  }

  // The last sessions that counted their signs, newest first; each sign in
  // the order it was first met there.
  std::vector<HistoryStats::Sign> signs;
  for (auto record = records.rbegin(); record != records.rend() && stats.sessions_counted < kWeakChecks;
       ++record) {
    // A session without counts is passed over and does not use up one of the kWeakChecks places.
    if (record->signs.empty()) continue;
    ++stats.sessions_counted;
    for (const CopyRecord::SignCounts& counts : record->signs) {
      auto found = std::find_if(signs.begin(), signs.end(),
                                [&](const HistoryStats::Sign& sign) { return sign.sign == counts.sign; });
      // Inserting may move the vector's storage, so found is taken afresh from insert.
      if (found == signs.end()) found = signs.insert(signs.end(), {counts.sign, 0, 0, 0, std::nullopt});
      found->sent += counts.sent;
      found->right += counts.right;
    }
  }
  const std::map<std::string, std::vector<int>> times = AnswerTimes(records);
  for (HistoryStats::Sign& sign : signs) {
    // Whole-number division rounds down: 7 of 9 is 77. A sign never sent gets 0 instead of a
    // division by zero.
    sign.percent = sign.sent == 0 ? 0 : sign.right * 100 / sign.sent;
    if (const auto found = times.find(sign.sign); found != times.end() && !found->second.empty()) {
      sign.median_ms = MedianOf(found->second);
    }
  }
  std::stable_sort(signs.begin(), signs.end(), [](const HistoryStats::Sign& a, const HistoryStats::Sign& b) {
    if (a.percent != b.percent) return a.percent < b.percent;
    if (a.sent != b.sent) return a.sent > b.sent;
    return a.sign < b.sign;
  });
  stats.signs = std::move(signs);

  int lesson = 0;
  for (const CopyRecord& record : records) {
    // Sessions without a lesson leave the last one standing: lessons 3, 0, 3, 4 give two steps, 3
    // and 4.
    if (record.koch_lesson <= 0 || record.koch_lesson == lesson) continue;
    lesson = record.koch_lesson;
    stats.lessons.push_back({record.date, lesson});
  }
  return stats;
}

}  // namespace morsemid
