#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/morse/alphabet.h"
#include "convert/lessons/code_groups.h"
#include "convert/lessons/qso/qso.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// What a generated lesson keys: a row of the lesson table
/// (lessons/kinds/lesson_kinds.h).
struct LessonKind;

/// The length of a lesson: playing time in minutes, or a count of groups.
inline constexpr double kDefaultLessonMinutes = 5;
inline constexpr double kShortestLessonMinutes = 0.1;
inline constexpr double kLongestLessonMinutes = 600;
inline constexpr int kMostLessonGroups = 1'000'000;

/// What to generate, its choices all checked.
struct LessonRequest {
  const LessonKind* kind = nullptr;
  /// --koch N: the lesson, kFirstKochLesson to LastKochLesson().
  int koch_lesson = 1;
  /// --chars: the signs of code groups (as SignsOf gives them); empty for
  /// kDefaultGroupSigns.
  std::vector<std::string> signs;
  /// --weight: signs made twice as likely (with --koch, besides the newest).
  std::vector<std::string> weighted;
  /// --group-size, for Koch lessons and code groups.
  GroupSize size;
  /// --qso KIND: the kind of QSO; each QSO is one of the lesson's groups.
  QsoKind qso = QsoKind::kRagchew;
  /// --count N groups, or else `minutes` of playing time.
  std::optional<int> count;
  double minutes = kDefaultLessonMinutes;
  /// --word-list's words (as WordsOf gives them); empty for CommonWords().
  std::vector<std::string> words;
  /// The alphabet the signs are keyed in.
  Alphabet alphabet = Alphabet::kStandard;
  std::uint64_t seed = 0;
};

/// A generated lesson: its groups (or calls, or words) in the order keyed.
struct Lesson {
  /// What it is, for the summary and the title tag: "KOCH 5", "GROUPS",
  /// "CALLS", "WORDS".
  std::string name;
  std::vector<std::string> groups;

  /// The text that is keyed: the groups parted by blanks.
  std::string Text() const;
  /// The answer: one group a line.
  std::string Key() const;
};

/// What the lesson is called, for the summary, the title tag and the
/// screens: "KOCH 5", "GROUPS", "CALLS", "WORDS".
std::string LessonName(const LessonRequest& request);

/// The signs a lesson's groups are drawn from, with their weights: as its
/// kind gives them (each 1, a Koch lesson's newest 2), each of `weighted`
/// one more. Empty for a kind that draws whole groups.
SignPool LessonPool(const LessonRequest& request);

/// The lesson `request` asks for. Its length in minutes is playing time as
/// `timing` gives it: groups are added until it lasts the minutes asked
/// for, and the last dropped again when that comes nearer; the last group
/// is always whole. With `after_group`, each group lasts that many units
/// more (its answer spoken after it).
Lesson MakeLesson(const LessonRequest& request, const Timing& timing,
                  const std::function<double(const std::string& group)>& after_group = {});

}  // namespace morsemid
