#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/copy/copy_history.h"

namespace morsemid {

/// How many of the last sessions --stats lists and charts.
inline constexpr int kSessionsShown = 30;

/// What --stats shows of a history: the sessions, each sign's accuracy
/// and answer time, the Koch lesson over time. Worked out from the
/// records alone: nothing here prints.
struct HistoryStats {
  /// One session as listed: its date, kind ("copy", "drill"; "copy" for a
  /// line of the first five columns), Koch lesson (0 for none), speed as
  /// the history writes it, and accuracy in per cent.
  struct Session {
    std::string date;
    std::string kind;
    int lesson = 0;
    std::string speed;
    int percent = 0;
    bool operator==(const Session&) const = default;
  };
  /// One sign over the last sessions that counted it: how often it was
  /// sent and copied right, its accuracy in whole per cent (rounded down,
  /// as the copy check's score), and the median of its answer times in the
  /// drills, in milliseconds, when it has any.
  struct Sign {
    std::string sign;
    int sent = 0;
    int right = 0;
    int percent = 0;
    std::optional<int> median_ms;
    bool operator==(const Sign&) const = default;
  };
  /// The Koch lesson from a session on: one step at each session whose
  /// lesson differs from the Koch session before it.
  struct LessonStep {
    std::string date;
    int lesson = 0;
    bool operator==(const LessonStep&) const = default;
  };

  /// The last kSessionsShown sessions, the oldest first, and how many
  /// came before them.
  std::vector<Session> sessions;
  int earlier_sessions = 0;
  /// How many of the last sessions the signs are counted over (at most
  /// kWeakChecks), and the signs they counted, the least accurate first
  /// (then by how often they were sent, the most first, then by name).
  int sessions_counted = 0;
  std::vector<Sign> signs;
  std::vector<LessonStep> lessons;

  bool empty() const { return sessions.empty(); }
};

/// The statistics of `records` (the history, the oldest first); each
/// sign's median answer time is that of all the drills among them. A line
/// of the first five columns has no counts of its signs: it is listed, and
/// the signs are counted over the last sessions that have them.
HistoryStats StatsOf(const std::vector<CopyRecord>& records);

}  // namespace morsemid
