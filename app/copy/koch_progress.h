#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/copy/copy_history.h"

namespace morsemid {

/// The pass mark of a Koch lesson's copy, --pass PERCENT: its range and
/// its default.
inline constexpr int kFewestPassPercent = 50;
inline constexpr int kMostPassPercent = 100;
inline constexpr int kDefaultPassPercent = 90;

/// A copy moves the learner on only when it heard this many groups at
/// least: a short copy proves too little.
inline constexpr int kPassGroups = 25;

/// The Koch lesson that follows a copy of `lesson`: the next one when the
/// copy was right for at least `pass_percent` of its signs (its accuracy
/// in whole per cent) and heard at least kPassGroups groups, else `lesson`
/// again. After the last lesson comes the last lesson.
int LessonAfterCopy(int lesson, int percent, int groups, int pass_percent);

/// Whether a record is a copy of a Koch lesson, which moves the learner on.
bool IsKochCopy(const CopyRecord& record);

/// What the history says of the learner's Koch lessons: the lesson
/// reached, the copy it follows from, and the signs missed in the last
/// kWeakChecks sessions.
struct KochProgress {
  /// kFirstKochLesson with no copy of a Koch lesson in the history.
  int lesson = 1;
  /// The last copy of a Koch lesson, which gave `lesson`.
  std::optional<CopyRecord> last_copy;
  /// The last kWeakChecks sessions of any kind, the oldest first.
  std::vector<CopyRecord> recent;
  /// Why the history could not be read, or some of its lines (for a
  /// warning); "" when it could.
  std::string problem;
};

/// Reads the history at `path` (nothing: there is none) back to its last
/// copy of a Koch lesson and its last kWeakChecks sessions, once.
KochProgress KochProgressOf(const std::optional<std::string>& path, int pass_percent);

/// What the summary says of where the lesson came from: "the first lesson,
/// no Koch lesson copied yet", "after 96 % of 25 groups of lesson 6",
/// "again: 80 % of 25 groups of lesson 7, 90 % of 25 moves on".
std::string ReachedText(const KochProgress& progress, int pass_percent);

}  // namespace morsemid
