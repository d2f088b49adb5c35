#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace morsemid {

/// One answer of a drill as the screens list it.
struct DrillShownAnswer {
  std::string sign;  // as played (UTF-8)
  bool right = false;
  int milliseconds = 0;
};

/// The drill while it runs.
struct DrillView {
  /// The sign played now, from 1, of `count` (0: a drill of so many
  /// minutes).
  int number = 1;
  int count = 0;
  int wpm = 0;
  int right = 0;
  /// The answers so far, the newest last.
  std::vector<DrillShownAnswer> answers;
  /// After a miss, until it is answered right: the sign played and what
  /// was typed.
  std::optional<std::pair<std::string, std::string>> missed;
};

/// The drill's screen: the title, on row 3 the sign's number, the speed
/// and the right answers, on row 5 what to do, on row 7 the last answer
/// and its time (or after a miss the right sign, in the miss's colour),
/// the answers with their times from row 10 (the newest last, as many as
/// fit), the keys on row 23.
void DrawDrill(Screen& screen, const DrillView& view);

/// A drill's result as its summary shows it.
struct DrillReport {
  int percent = 0;
  int right = 0;
  int signs = 0;
  int start_wpm = 0;
  int end_wpm = 0;
  int median_milliseconds = 0;
  /// Signs with their median time, the slowest first.
  std::vector<std::pair<std::string, int>> slowest;
  /// Signs with how often they were missed, the most often first.
  std::vector<std::pair<std::string, int>> missed;
  std::vector<DrillShownAnswer> answers;
  /// The history could not be written (the reason is said at the end).
  bool history_unwritten = false;
};

/// The summary: the title, the accuracy on row 3, the speeds on row 4, the
/// median time on row 5, the slowest signs on row 7 and those most often
/// missed on row 8, the answers with their times from row 10, the
/// history's warning on row 22 and the key to end on row 23.
void DrawDrillReport(Screen& screen, const DrillReport& report);

/// A time as the drill shows it: "0.23 s", to the hundredth.
std::string AnswerTimeText(int milliseconds);

}  // namespace morsemid
