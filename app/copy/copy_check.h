#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "app/copy/copy_history.h"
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

/// A Koch lesson copied with at least this accuracy is passed.
inline constexpr int kLessonPassPercent = 90;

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
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

/// The result screen's figures for a scored copy.
CopyReport ReportOf(const CopyScore& score, const std::optional<int>& koch_lesson,
                    bool history_unwritten);

/// The history's record of a scored copy of the request's text.
CopyRecord RecordOf(const ConversionRequest& request, const CopyScore& score, std::time_t when);

/// The copy check: the text plays without its echo while the copy is
/// typed, shown as it is typed (hidden with head_copy) under the played
/// time; Enter ends the copy at any moment, and the text is scored as far
/// as it had sounded. Once the text has ended the typing screen shows the
/// copy until Enter. Esc ends the program with status 0, Ctrl+C with 130.
/// The result is appended to the history, then the result screen shown
/// until a key.
/// Returns the warning to give once the terminal is restored when the
/// history could not be written, or nothing.
std::optional<std::string> RunCopyCheck(Console& console, const ConversionRequest& request,
                                        const CopyCheckSetup& setup);

}  // namespace morsemid
