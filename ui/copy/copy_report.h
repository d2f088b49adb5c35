#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "ui/copy/played_time.h"

namespace morsemid {

/// How a place of the copy compares with the text, as the report colours it.
enum class ReportMark { kRight, kConfused, kMissed, kExtra };

/// One place of an aligned word: the text's sign above, the copy's below
/// (UTF-8; empty where the other has a sign alone).
struct ReportSign {
  std::string sent;
  std::string copied;
  ReportMark mark = ReportMark::kRight;
};

/// The copy check's result as the report shows it.
struct CopyReport {
  /// The text's words beside the copy's, aligned.
  std::vector<std::vector<ReportSign>> words;
  int percent = 0;
  int signs_right = 0;
  int signs_in_text = 0;
  /// The signs missed or confused most often, with how often, the most
  /// often first.
  std::vector<std::pair<std::string, int>> weakest;
  /// With a Koch lesson passed: the accuracy that passes it, and the next
  /// lesson's number.
  std::optional<std::pair<int, int>> next_lesson;
  /// With a Koch lesson at the step reached, in place of next_lesson: the
  /// lesson that comes next and the sign it adds, or the same lesson again
  /// and what passes it (the accuracy, of at least `groups` groups), or
  /// the last lesson passed.
  struct ComingLesson {
    int lesson = 0;
    std::string adds;
    int pass_percent = 0;
    int groups = 0;
    bool last_passed = false;
    bool operator==(const ComingLesson&) const = default;
  };
  std::optional<ComingLesson> coming;
  /// The copy was ended (Enter) before the text had sounded to its end:
  /// how much of it had been heard; what had not is not scored.
  std::optional<PlayedTime> ended_early;
  /// The history could not be written (the reason is said at the end).
  bool history_unwritten = false;
};

/// The result screen: the title, the accuracy on row 3 (and on row 4 how
/// much was heard of a text cut short), the text and the
/// copy aligned word by word in pairs of rows from row 5 (each place of a
/// word as wide as its wider sign, a gap as "_", every error in its
/// colour), the signs most often wrong on row 19, the next lesson (or the
/// lesson coming) on row 21, the history's warning on row 22 and the key to end on row 23.
void DrawCopyReport(Screen& screen, const CopyReport& report);

}  // namespace morsemid
