#pragma once

#include <chrono>
#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace morsemid {

/// What the program needs from the platform under the text screen: show the
/// screen, deliver keys, sound the bell. The real one drives a terminal with
/// ncurses; tests use a scripted one.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Shows the screen as it stands now.
  virtual void Show(const Screen& screen) = 0;
  /// The next key, waiting at most `timeout`, or forever without one;
  /// nothing when no key came in time. A wait uses no CPU.
  virtual std::optional<Key> NextKey(std::optional<std::chrono::milliseconds> timeout) = 0;
  /// Sounds the console bell.
  virtual void Beep() = 0;
};

}  // namespace morsemid
