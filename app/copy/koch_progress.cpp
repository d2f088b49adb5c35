/*
 * Works out which Koch lesson a learner is due from the copy history, and words the reason for it.
 * KochProgressOf reads the records newest first, keeps the latest Koch copy and passes its figures
 * to LessonAfterCopy; ReachedText later compares that copy with the lesson stored beside it. Both
 * need the same pass_percent, or the wording would not fit the lesson.
 */
#include "app/copy/koch_progress.h"

#include <algorithm>

#include "convert/lessons/koch_order.h"

namespace morsemid {

int LessonAfterCopy(int lesson, int percent, int groups, int pass_percent) {
  if (percent < pass_percent || groups < kPassGroups) return lesson;
  return std::min(lesson + 1, LastKochLesson());
}

bool IsKochCopy(const CopyRecord& record) {
  return record.kind == kCopyKind && record.koch_lesson >= kFirstKochLesson &&
         record.koch_lesson <= LastKochLesson();
}

KochProgress KochProgressOf(const std::optional<std::string>& path, int pass_percent) {
  KochProgress progress;
  progress.lesson = kFirstKochLesson;
  if (!path) return progress;
  // Newest first: the last sessions for the signs to weight, and as far
  // back as the last copy of a Koch lesson, however many drills came after.
  std::vector<CopyRecord> newest;
  progress.problem = ReadBack(*path, [&progress, &newest](CopyRecord&& record) {
    // Copied before the next line moves `record` away; in the other order last_copy could take an
    // emptied record.
    if (!progress.last_copy && IsKochCopy(record)) progress.last_copy = record;
    if (static_cast<int>(newest.size()) < kWeakChecks) newest.push_back(std::move(record));
    return !progress.last_copy || static_cast<int>(newest.size()) < kWeakChecks;
  });
  progress.recent.assign(newest.rbegin(), newest.rend());
  if (progress.last_copy) {
    const CopyRecord& last = *progress.last_copy;
    progress.lesson = LessonAfterCopy(last.koch_lesson, last.percent, last.groups, pass_percent);
  }
  return progress;
}

std::string ReachedText(const KochProgress& progress, int pass_percent) {
  if (!progress.last_copy) return "the first lesson, no Koch lesson copied yet";
  const CopyRecord& last = *progress.last_copy;
  const std::string copied = std::to_string(last.percent) + " % of " + std::to_string(last.groups) +
                             " groups of lesson " + std::to_string(last.koch_lesson);
  // A differing lesson means the copy passed: lesson 6 with 96 % of 25 groups at a pass mark of 90
  // gives 7.
  if (progress.lesson != last.koch_lesson) return "after " + copied;
  // A pass here was held back by the upper bound in LessonAfterCopy, so it must not read as a
  // failed copy.
  if (last.koch_lesson == LastKochLesson() && last.percent >= pass_percent && last.groups >= kPassGroups) {
    return "the last lesson again, after " + copied;
  }
  return "again: " + copied + ", " + std::to_string(pass_percent) + " % of " +
         std::to_string(kPassGroups) + " moves on";
}

}  // namespace morsemid
