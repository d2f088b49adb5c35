/*
 * Shows a conversion's progress as one terminal line redrawn in place. LaidDown and Chapter only
 * store what they are told; Progress stores the byte counts and then draws, if enough time has
 * passed, with the text made by Line and cut by Fitted. The flag shown_ tells whether a line
 * stands on the terminal, so Erase may be called again without writing anything. PlayingTime
 * stands apart and keeps no state.
 */
#include "app/batch/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/printable.h"

namespace morsemid {

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int ProgressLine::StandardErrorColumns() {
  // Asked on every update, not kept from a resize signal: nothing to miss.
  winsize window{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &window) != 0) return 0;
  return window.ws_col;
}

// The class declares clock_ before started_, so the clock is ready when started_ calls it; the
// other order would call one not yet constructed.
ProgressLine::ProgressLine(std::ostream& out, bool enabled, Clock clock, Width width)
    : out_(out),
      enabled_(enabled),
      clock_(std::move(clock)),
      width_(std::move(width)),
      started_(clock_()) {}

ProgressLine::~ProgressLine() { Erase(); }

void ProgressLine::LaidDown(double seconds) {
  laid_down_ = true;
  seconds_ = seconds;
}

void ProgressLine::Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) {
  done_ = done_bytes;
  total_ = total_bytes;
  if (!enabled_) return;
  const double now = clock_();
  const double elapsed = now - started_;
  if (elapsed < kFirstShownAfter) return;
  // Erase clears shown_, so the first line after it does not wait for the interval.
  if (shown_ && now - last_shown_ < kShortestInterval) return;
  // Back to the start of the line, the new text, the rest of the old one
  // cleared.
  out_ << '\r' << Fitted(Line(elapsed)) << "\x1b[K" << std::flush;
  shown_ = true;
  last_shown_ = now;
}

void ProgressLine::Chapter(int number, int count) {
  chapter_ = number;
  chapters_ = count;
  laid_down_ = false;
  done_ = 0;
  total_ = 0;
}

void ProgressLine::Erase() {
  if (!shown_) return;
  out_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

// Escaped as every line is, then cut short of the last column: a line
// that filled it would leave some terminals waiting to wrap.
std::string ProgressLine::Fitted(const std::string& line) const {
  const std::string shown = Printable(line, LocaleIsUtf8());
  const int columns = width_ ? width_() : 0;
  return columns > 0 ? FitToColumns(shown, columns - 1) : shown;
}

std::string ProgressLine::Line(double elapsed) const {
  // A total of 0 counts as finished, which also avoids dividing by zero. The division cuts: 999 of
  // 1000 bytes shows 99%.
  const auto percent = total_ == 0 ? 100 : static_cast<int>(done_ * 100 / total_);
  char text[96];
  if (laid_down_) {
    std::snprintf(text, sizeof text, "%4d%%   %s of audio   %.1f s", percent,
                  PlayingTime(seconds_, false).c_str(), elapsed);
  } else {
    std::snprintf(text, sizeof text, "%4d%%   %.1f s", percent, elapsed);
  }
  if (chapters_ == 0) return text;
  std::string line = "chapter ";
  line += std::to_string(chapter_);
  line += " of ";
  line += std::to_string(chapters_);
  line += ' ';
  line += text;
  return line;
}

std::string PlayingTime(double seconds, bool milliseconds) {
  // Rounding comes before splitting, so 59.9996 s becomes 60000 ms and carries to "1:00.000".
  // Without milliseconds the seconds are rounded on their own: 59.5 gives "1:00".
  const auto total_ms = static_cast<long long>(std::llround(seconds * 1000));
  const long long whole = milliseconds ? total_ms / 1000 : std::llround(seconds);
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  const long long secs = whole % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, secs);
  }
  std::string result = text;
  if (milliseconds) {
    std::snprintf(text, sizeof text, ".%03lld", total_ms % 1000);
    result += text;
  }
  return result;
}

}  // namespace morsemid
