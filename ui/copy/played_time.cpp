#include "ui/copy/played_time.h"

#include <algorithm>
#include <cmath>

#include "ui/colour_role.h"

namespace morsemid {
namespace {

// Code page 437's full block and light shade: the bar's heard and unheard
// cells.
constexpr char kHeardCell = '\xDB';
constexpr char kUnheardCell = '\xB0';
// Columns between the time and its bar.
constexpr int kGap = 2;

std::string Clock(long long seconds) {
  const long long minutes = seconds / 60;
  const long long rest = seconds % 60;
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

std::string MinutesAndSeconds(double seconds) {
  return Clock(static_cast<long long>(std::floor(std::max(seconds, 0.0))));
}

std::string PlayedTimeText(const PlayedTime& time) {
  if (time.total <= 0) return MinutesAndSeconds(time.heard);
  // A whole of 2:00.4 is shown as 2:01, so the heard time never passes it.
  const auto whole = static_cast<long long>(std::ceil(time.total - 1e-9));
  const double heard = std::min(time.heard, static_cast<double>(whole));
  return MinutesAndSeconds(heard) + " / " + Clock(whole);
}

void DrawPlayedTime(Screen& screen, int row, int column, const PlayedTime& time) {
  const std::string text = PlayedTimeText(time);
  UseColours(screen, ColourRole::kPlain);
  screen.PrintAt(row, column, text);
  if (time.total <= 0) return;
  const int first = column + static_cast<int>(text.size()) + kGap;
  const int width = Screen::kColumns - first;  // up to column 79: the last stays free
  if (width <= 0) return;
  const double share = std::clamp(time.heard / time.total, 0.0, 1.0);
  const int heard = static_cast<int>(std::floor(share * width));
  screen.PrintAt(row, first,
                 std::string(static_cast<std::size_t>(heard), kHeardCell) +
                     std::string(static_cast<std::size_t>(width - heard), kUnheardCell));
}

}  // namespace morsemid
