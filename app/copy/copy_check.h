#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "app/copy/copy_history.h"
#include "app/copy/koch_progress.h"
#include "console/console.h"
#include "convert/conversion_listener.h"
#include "convert/convert_file.h"
#include "convert/copy/copy_alignment.h"
#include "ui/copy/copy_entry.h"
#include "ui/copy/copy_report.h"

namespace morsemid {

/// Plays the request's text, telling `listener` of each sign as it sounds
/// (Keyed, with the blanks between words): the one call the copy check
/// needs of a player.
using CopyPlayer = std::function<void(const ConversionRequest&, ConversionListener&)>;

/// The longest text the copy check scores, in characters: of a longer
/// text its beginning is compared with the copy (which is no longer than
/// kLongestCopy either).
inline constexpr std::size_t kLongestScoredText = kLongestCopy;

/// What the copy check works with besides the console and the request.
struct CopyCheckSetup {
  CopyPlayer play;
  /// The history file, or none when there is no home folder to keep it in.
  std::optional<std::string> history_path;
  /// The copy typed while the text sounds stays hidden until it ends.
  bool head_copy = false;
  /// The accuracy that passes a Koch lesson (the request's koch_lesson).
  int pass_percent = kDefaultPassPercent;
  /// The Koch lesson is the one the history has reached: the screens name
  /// it, and the result tells the lesson that comes next.
  bool lesson_reached = false;
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

/// What the result says of a Koch lesson copied: its number (none for
/// another text), the accuracy that passes it, and whether it is the
/// lesson the history has reached.
struct CopiedLesson {
  std::optional<int> koch_lesson;
  int pass_percent = kDefaultPassPercent;
  bool reached = false;
};

/// The result screen's figures for a scored copy.
CopyReport ReportOf(const CopyScore& score, const CopiedLesson& lesson, bool history_unwritten);

/// The groups (words) of the text heard in a scored copy.
int GroupsHeard(const CopyScore& score);

/// What the summary says after the copy of a lesson at the step reached:
/// "lesson 8 next: adds P" (see CopyReport::ComingLesson).
std::string ComingText(const CopyReport::ComingLesson& coming);

/// The history's record of a scored copy of the request's text.
CopyRecord RecordOf(const ConversionRequest& request, const CopyScore& score, std::time_t when);

/// The copy check: the text plays without its echo while the copy is
/// typed, shown as it is typed (hidden with head_copy) under the played
/// time; Enter ends the copy at any moment, and the text is scored as far
/// as it had sounded. Once the text has ended the typing screen shows the
/// copy until Enter. Esc ends the program with status 0, Ctrl+C with 130.
/// The result is appended to the history, then the result screen shown
/// until a key.
struct CopyCheckEnd {
  /// The warning to give once the terminal is restored when the history
  /// could not be written, or nothing.
  std::optional<std::string> warning;
  /// For a Koch lesson at the step reached, the lesson coming (ComingText,
  /// with a word that it was not kept when the history was not written);
  /// else empty.
  std::string coming;
};
CopyCheckEnd RunCopyCheck(Console& console, const ConversionRequest& request,
                          const CopyCheckSetup& setup);

}  // namespace morsemid
