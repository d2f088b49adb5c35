#pragma once

#include <deque>
#include <optional>

#include "console/key.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace morsemid {

/// The text console: the screen and the keyboard together. Drawing goes to
/// `screen()`; the terminal shows it whenever the program waits for a key.
class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  /// Shows the screen and waits for one key, no echo. Ctrl+C ends
  /// the program at once (exit status 130).
  Key ReadKey();
  /// As ReadKey, but Ctrl+C comes back as `keys::kBreak`: for the numeric
  /// entry, which answers it itself.
  Key ReadKeyOrBreak();
  /// Takes a waiting key, or nothing, without waiting.
  std::optional<Key> PollKey();
  /// Waits at most `timeout` for a key, without showing the screen;
  /// nothing when none came. Ctrl+C ends the program (exit status 130).
  std::optional<Key> WaitKey(std::chrono::milliseconds timeout);
  /// Waits 18 x n + (n + 2) div 5 ticks of the 18.2 Hz PC timer for n
  /// seconds. A key ends it early and stays waiting for the next read.
  void Pause(int seconds);
  /// Drops every key typed ahead.
  void DropTypeAhead();
  /// Takes every key typed so far, without waiting, and keeps them in
  /// order for the reads to come; true when `wanted` was among them. For a
  /// long job the user may stop: Ctrl+C ends the program at once (exit
  /// status 130), as in every wait.
  bool GatherTypeAhead(Key wanted);
  /// Sounds the console bell.
  void Beep() { terminal_.Beep(); }
  /// Shows the screen as it stands, without waiting.
  void Show() { terminal_.Show(screen_); }

  /// The length of Pause(seconds), in milliseconds.
  static std::chrono::milliseconds PauseLength(int seconds);

 private:
  std::optional<Key> NextKey(std::optional<std::chrono::milliseconds> timeout);

  Terminal& terminal_;
  Screen screen_;
  std::deque<Key> waiting_;
};

}  // namespace morsemid
