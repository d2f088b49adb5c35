#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace morsemid::testing {

/// Thrown when the program waits for a key that the script does not have:
/// a test that ends this way forgot a key, or the program asked for one
/// too many.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

/// A terminal that plays a script of keys and keeps a copy of the screen as
/// it was each time the program waited for a key. Scripted keys are pressed
/// while the program waits for one; a look for a key without waiting
/// (PollKey, dropping typed-ahead keys) finds only the keys pressed ahead
/// with `PressAhead`.
class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;
  explicit ScriptedTerminal(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}

  /// Appends keys to the script.
  void Press(Key key) { keys_.push_back(key); }
  /// A key typed before the program looks for one: already waiting.
  void PressAhead(Key key) { ahead_.push_back(key); }
  /// A key typed ahead while the program works, once `keys_taken` scripted
  /// keys have been read: it waits for the next look for a key.
  void PressAheadAfter(std::size_t keys_taken, Key key) { later_.push_back({keys_taken, key}); }
  /// Appends one key per character: letters, digits, Enter as "\r", Esc as
  /// "\x1b", Backspace as "\b".
  void Type(std::string_view text);

  void Show(const Screen& screen) override { shown_.push_back(screen); }
  std::optional<Key> NextKey(std::optional<std::chrono::milliseconds> timeout) override;
  void Beep() override { ++beeps_; }

  /// The screen as shown before each wait, oldest first.
  const std::vector<Screen>& shown() const { return shown_; }
  /// The screen shown last.
  const Screen& last_shown() const;
  int beeps() const { return beeps_; }
  /// Waits with a time limit (pauses, polls) that found no key.
  int timed_waits() const { return timed_waits_; }
  std::size_t keys_left() const { return ahead_.size() + keys_.size(); }

 private:
  std::deque<Key> ahead_;
  std::deque<Key> keys_;
  std::vector<std::pair<std::size_t, Key>> later_;
  std::size_t keys_taken_ = 0;
  std::vector<Screen> shown_;
  int beeps_ = 0;
  int timed_waits_ = 0;
};

}  // namespace morsemid::testing
