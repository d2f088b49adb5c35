#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/copy/copy_history.h"
#include "convert/timing/speed_table.h"

namespace morsemid {

/// The speeds a drill goes between (--wpm, --max-wpm), and how far above
/// its start it goes without --max-wpm.
inline constexpr SpeedRange kDrillWpmRange{5, 60};
inline constexpr int kDrillSpeedRoom = 10;
/// Right answers in a row that make the drill one word per minute faster.
inline constexpr int kRightInARow = 5;

/// The fastest a drill that starts at `start` goes: `max_wpm` when given,
/// else kDrillSpeedRoom above the start; never past kDrillWpmRange, never
/// below the start.
int DrillFastest(int start, std::optional<int> max_wpm);

/// A drill's speed: it starts at the slowest, goes one word per minute
/// faster after kRightInARow right answers in a row and one slower after a
/// miss, within its limits.
class DrillPace {
 public:
  DrillPace(int slowest, int fastest);
  int wpm() const { return wpm_; }
  void Answered(bool right);

 private:
  int slowest_;
  int fastest_;
  int wpm_;
  int in_a_row_ = 0;
};

/// The first answer to one sign of a drill.
struct DrillAnswer {
  std::string sign;   // as played
  std::string typed;  // as typed, upper-cased
  /// From the sign's end as heard to the key, in milliseconds (0 for a key
  /// before it ended).
  int milliseconds = 0;
  bool right() const { return sign == typed; }
};

/// What the drill's summary shows.
struct DrillSummary {
  int signs = 0;
  int right = 0;
  /// Of the signs, those answered right, in whole per cent rounded down.
  int percent = 0;
  int start_wpm = 0;
  int end_wpm = 0;
  /// The median time of the right answers, in milliseconds (0: none).
  int median_milliseconds = 0;
  /// Each sign answered right with its median time, the slowest first.
  std::vector<std::pair<std::string, int>> slowest;
  /// Each sign missed with how often, the most often first.
  std::vector<std::pair<std::string, int>> missed;
};

/// The summary of the first answers of a drill that went from `start_wpm`
/// to `end_wpm`. Signs equally slow or equally often missed keep the order
/// they first came in.
DrillSummary SummaryOf(const std::vector<DrillAnswer>& answers, int start_wpm, int end_wpm);

/// The history's record of a drill of `source` ("KOCH 5", "--chars"),
/// `koch_lesson` (0 for none): each sign's sent and right counts, and the
/// times of its right answers.
CopyRecord DrillRecord(const std::vector<DrillAnswer>& answers, const DrillSummary& summary,
                       const std::string& source, int koch_lesson, std::time_t when);

}  // namespace morsemid
