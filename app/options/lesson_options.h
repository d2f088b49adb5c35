#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/lessons/kinds/lesson_kinds.h"
#include "convert/lessons/lesson.h"
#include "convert/option_problem.h"

namespace morsemid {

struct CommandLine;

/// The options of a generated lesson as typed: a kind's (--koch N,
/// --groups, --calls, --words, --word-list FILE), --chars SET,
/// --group-size N|MIN-MAX, --count N, --minutes M, --weight SET, --seed N,
/// --key PATH.
/// They are checked together, once the whole command line is read.
struct LessonOptions {
  /// The kinds asked for (rows of the lesson table), each with its
  /// option's value, once each in the order given.
  std::vector<std::pair<const LessonKind*, std::string>> kinds;
  std::optional<std::string> chars;
  std::optional<std::string> group_size;
  std::optional<std::string> count;
  std::optional<std::string> minutes;
  std::optional<std::string> weight;
  std::optional<std::string> seed;
  std::optional<std::string> key;

  /// True when a lesson is asked for (and no text file is keyed).
  bool asked() const { return !kinds.empty(); }
  /// The kind of the lesson: of the kinds given, the first in the table
  /// (with --words and --word-list, the words'); none when none is given.
  const LessonKind* kind() const;
  /// True when a drill is asked for (--drill, with --koch N or alone).
  bool drill() const;
  /// Whether a kind given draws as `draws` says.
  bool Draws(LessonDraws draws) const;
  /// Whether a course is asked for at the step the learner has reached
  /// (--koch auto), which the history tells.
  bool Reached() const;
};

/// A lesson without --print and without --wpm or --cpm counts its
/// minutes at this speed: --print shows no time, but the lesson's length
/// is its playing time all the same.
inline constexpr int kPrintedLessonWpm = 20;

/// What is wrong with the lesson options of `line`, as a usage error, or
/// nothing: one kind of lesson at most; the options that shape one only
/// with a lesson they shape; each value within its range (a kind's as its
/// row checks it, a group size up to kLongestGroup, a count from 1,
/// minutes within the lessons' range, a seed of 64 bits, a set with
/// something keyable);
/// --count or --minutes, not both; no text file named; -o or --print
/// (without a speed, the screens ask for it); no other source of text. A
/// word list is read only by LessonFrom. Part of CheckCommandLine.
std::optional<OptionProblem> LessonOptionsProblem(const CommandLine& line);

/// The range of --minutes as --help and messages write it.
std::string LessonMinutesRangeText();

/// The lesson the options (which passed LessonOptionsProblem) ask for, or
/// the usage problem of a word list that cannot be read or holds no
/// keyable word. Without --seed the seed is drawn afresh.
struct LessonChoice {
  std::optional<LessonRequest> request;
  std::string problem;
  /// What went wrong but did not stop the lesson (a history --weak could
  /// not read), for a warning; empty when nothing did.
  std::string warning;
  /// What the summary says of how the lesson was chosen: the step reached
  /// and the signs weighted to the last sessions' misses (", after 96 %
  /// of 25 groups of lesson 6, weighted to Q B, missed most in the last
  /// 10 sessions"); empty for a lesson that reads no history.
  std::string chosen_as;
  bool seed_given = false;
};
LessonChoice LessonFrom(const CommandLine& line);

/// Where the answer goes: --key's path, else beside -o's output (its
/// extension replaced: "x.mp3" gives "x.key.txt"); nothing for standard
/// error (--print, or -o - without --key).
std::optional<std::string> KeyPathFor(const CommandLine& line);

}  // namespace morsemid
