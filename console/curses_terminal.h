#pragma once

#include "core/last_resort.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "console/key.h"
#include "console/key_decoder.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_size.h"

namespace morsemid {

/// The real terminal: shows the screen with ncurses and reads the keyboard
/// byte by byte in raw mode, so that Ctrl+C arrives as a key. Standard
/// input and output must both be the terminal (main checks with isatty).
///
/// Set up by the constructor and restored by the destructor (also when the
/// terminal has gone away). The first one loads ncurses; where it cannot be
/// loaded the program says so and ends with 2, as for an unknown terminal. Before constructing it the program must have
/// called setlocale(LC_ALL, "") and InstallSignalHandlers(), so that
/// ncurses leaves those signals to the program's own handlers.
///
/// A wait for a key ends the program (throws ProgramEnd) when a signal asks
/// it to end (128 + the signal) or when the terminal closes (129). While the
/// terminal is smaller than 80 x 25 it shows a notice instead of the screen
/// and waits until it is enlarged; keys typed meanwhile are dropped, except
/// Ctrl+C, which ends the program (130).
class CursesTerminal : public Terminal {
 public:
  /// When the terminal cannot show the screens (TERM unset or unknown, or
  /// a terminal that cannot place the cursor) it says so on standard error
  /// and throws ProgramEnd with kExitUsage.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Show(const Screen& screen) override;
  std::optional<Key> NextKey(std::optional<std::chrono::milliseconds> timeout) override;
  void Beep() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Curses;

  void SetUp();
  void SetUpColours();
  // Output.
  void Redraw();
  void Draw(const Screen& screen);
  void PutCell(int row, int column, const Cell& cell);
  void PlaceCursor(const Screen& screen);
  void SetCursorVisible(bool visible);
  // Size.
  void TakeNewSize();
  void WaitUntilLargeEnough();
  void ShowSizeNotice();
  void DropKeysTypedBlind();
  // Input.
  void AwaitInput(int wait_ms);
  void ReadKeyboard();
  void EndLoneEscape();
  int WaitLength(std::optional<Clock::time_point> deadline) const;

  std::unique_ptr<Curses> curses_;
  std::unique_ptr<LastResortUndo> last_resort_;
  // Whether the terminal, in its locale, shows each byte's own glyph.
  std::array<bool, 256> glyph_shown_{};
  ColourMode colour_mode_ = ColourMode::kMonochrome;
  TerminalSize size_;
  // The screen last asked for, and the one now in the ncurses window
  // (nothing after a resize or the size notice: all of it is drawn anew).
  std::optional<Screen> wanted_;
  std::optional<Screen> drawn_;
  int cursor_visible_ = -1;  // unknown at the start
  KeyDecoder decoder_;
  Clock::time_point last_byte_{};
};

}  // namespace morsemid
