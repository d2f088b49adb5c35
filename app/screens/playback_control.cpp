#include "app/screens/playback_control.h"

#include <cmath>

#include "core/program_end.h"
#include "core/screen_language.h"

namespace morsemid {
namespace {

constexpr std::chrono::milliseconds kShowEvery{100};
// The foot of the screen, which the echo never scrolls; one cell is kept
// free, so that writing it never leaves the cursor waiting at a row's end.
constexpr int kLineRow = 25;
constexpr int kLineCells = 79;

// TRANSLATORS: the line at the foot of the screen while the text plays:
// the speed, the time heard and the whole text's time, then the keys.
constexpr std::string_view kPlayingLine =
    MessageId("%s  %s / %s   Spazio: pausa  R: da capo  ←: parola prima  Esc: fine");
// TRANSLATORS: the same line while the playing is paused.
constexpr std::string_view kPausedLine =
    MessageId("%s  %s / %s   IN PAUSA  Spazio: riprendi  R: da capo  Esc: fine");

}  // namespace

std::string PlayingClockText(double seconds) {
  const auto whole = static_cast<long>(std::floor(std::max(seconds, 0.0)));
  const std::string secs = std::to_string(whole % 60);
  return std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

PlaybackControl::PlaybackControl(Console& console, std::string speed)
    : console_(console), speed_(std::move(speed)) {}

PlayRequest PlaybackControl::Playing(double heard_seconds, double total_seconds) {
  while (const auto key = console_.PollKey()) {
    const PlayRequest request = Answer(*key, heard_seconds, total_seconds);
    if (request != PlayRequest::kGoOn) return request;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - last_shown_ >= kShowEvery) {
    last_shown_ = now;
    ShowLine(heard_seconds, total_seconds, false);
    console_.Show();
  }
  return PlayRequest::kGoOn;
}

PlayRequest PlaybackControl::Answer(const Key& key, double heard_seconds, double total_seconds) {
  if (key == keys::kEsc) End();
  if (key.character == ' ') return Paused(heard_seconds, total_seconds);
  if (key.character == 'r' || key.character == 'R') return Again(PlayRequest::kReplay);
  if (key == keys::kLeft) return Again(PlayRequest::kBackOneWord);
  return PlayRequest::kGoOn;
}

PlayRequest PlaybackControl::Paused(double heard_seconds, double total_seconds) {
  ShowLine(heard_seconds, total_seconds, true);
  console_.Show();
  for (;;) {
    const Key key = console_.ReadKey();
    if (key.character == ' ') break;
    if (key == keys::kEsc) End();
    if (key.character == 'r' || key.character == 'R') return Again(PlayRequest::kReplay);
    if (key == keys::kLeft) return Again(PlayRequest::kBackOneWord);
  }
  ShowLine(heard_seconds, total_seconds, false);
  console_.Show();
  return PlayRequest::kGoOn;
}

void PlaybackControl::End() {
  console_.screen().Clear();  // as Esc leaves every screen
  throw ProgramEnd{kExitNormal};
}

PlayRequest PlaybackControl::Again(PlayRequest request) {
  // The echo starts afresh: the signs passed over come again at once.
  console_.screen().Clear();
  return request;
}

void PlaybackControl::ShowLine(double heard_seconds, double total_seconds, bool paused) {
  Screen& screen = console_.screen();
  if (screen.CursorWaiting()) return;  // moving the cursor would lose where the echo goes on
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  const std::string heard = PlayingClockText(heard_seconds);
  const std::string total = PlayingClockText(total_seconds);
  screen.PrintAt(kLineRow, 1,
                 ScreenText(paused ? kPausedLine : kPlayingLine, {speed_, heard, total}, kLineCells));
  screen.MoveCursor(row, column);
}

}  // namespace morsemid
