#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/lessons/code_groups.h"
#include "convert/lessons/lesson.h"
#include "convert/lessons/seeded_random.h"
#include "convert/option_problem.h"
#include "convert/text/text_encoding.h"

namespace morsemid {

/// What a kind of lesson draws its groups from.
enum class LessonDraws {
  kChosenSigns,  // signs --chars chooses: groups of them
  kSigns,        // signs of its own (a Koch lesson's): groups of them
  kWholeGroups,  // whole groups of a list of its own: callsigns, words
};

/// A kind of generated lesson: one row of the lesson table, named by its
/// option. The command line, its checks, --help and the lesson's making
/// all read the rows.
struct LessonKind {
  /// The option that asks for it ("--koch"), what follows it ("N", or
  /// empty for none) and its text in --help.
  std::string_view option;
  std::string_view value_name;
  std::string (*help)();
  /// The option of the kind it counts as when both are given ("--words"
  /// for --word-list, whose words --words then draws), or empty: a kind
  /// of its own.
  std::string_view counted_with;
  LessonDraws draws = LessonDraws::kChosenSigns;
  /// Its groups are words, said as words by --speak; others are spelt.
  bool whole_words = false;
  /// Its lessons are steps of a course, `koch_lesson` their number: a
  /// copy check that passes suggests the next.
  bool course = false;
  /// For a course: the value that asks for the step the learner has
  /// reached ("auto"), which the history tells; its number is then handed
  /// to `take` in its place. Empty: none.
  std::string_view reached_value;
  /// A drill of single signs against the clock rather than a text of
  /// groups: its signs are those of the kind given with it that draws
  /// signs of its own (--koch N), else its own.
  bool drill = false;
  /// What is wrong with the option's value, or nothing (null: any value).
  std::optional<OptionProblem> (*check)(const std::string& value) = nullptr;
  /// Puts the checked value into the request (null: nothing to put).
  void (*take)(const std::string& value, LessonRequest& request) = nullptr;
  /// Reads what the value names (a word list), in `encoding`, into the
  /// request; the message of what went wrong, or empty (null: nothing to
  /// read).
  std::string (*read)(const std::string& value, std::optional<TextEncoding> encoding,
                      LessonRequest& request) = nullptr;
  /// What the lesson is called: "KOCH 5", "GROUPS".
  std::string (*name)(const LessonRequest& request);
  /// The signs its groups are drawn from, each once (kinds that draw
  /// signs; null for the others).
  void (*signs)(const LessonRequest& request, SignPool& pool) = nullptr;
  /// One group, drawn from `pool` (the signs, with their weights) or from
  /// a list of its own.
  std::string (*draw)(const LessonRequest& request, const SignPool& pool, SeededRandom& random);
  /// For a kind whose groups follow on from one another (a contest's
  /// serial numbers count up): makes the drawer of one lesson, which draws
  /// every group of it in place of `draw` (null: `draw` alone).
  std::function<std::string(SeededRandom& random)> (*drawer)(const LessonRequest& request) = nullptr;
  /// Its length without --count or --minutes: this many groups (0: the
  /// default minutes).
  int default_count = 0;
  /// Its value is a whole number in this range ("1 to 40"), read as one
  /// by the command line; null: a word or a name.
  std::string (*whole_number)() = nullptr;

  /// The option and its value's name as the usage writes it: "--koch N".
  std::string Usage() const;
  bool DrawsSigns() const { return draws != LessonDraws::kWholeGroups; }
};

/// Every kind of lesson, in the order --help lists them.
std::span<const LessonKind* const> LessonKinds();

/// The kind `option` asks for, or none.
const LessonKind* LessonKindOf(std::string_view option);

/// The options of the kinds of their own, for a message: "--koch,
/// --groups, --calls or --words"; with `values`, each with its value's
/// name ("--koch N or --groups"). Only the kinds `which` says yes to.
std::string LessonKindOptions(bool (*which)(const LessonKind& kind), bool values = false);

/// A row added to the lesson table while it lives, after the others: for
/// a kind that is not built in (a test's own). Not for use while another
/// thread reads the table.
class LessonKindRegistration {
 public:
  explicit LessonKindRegistration(const LessonKind& kind);
  ~LessonKindRegistration();
  LessonKindRegistration(const LessonKindRegistration&) = delete;
  LessonKindRegistration& operator=(const LessonKindRegistration&) = delete;

 private:
  const LessonKind& kind_;
};

}  // namespace morsemid
