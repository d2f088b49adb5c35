/*
 * Hands out keys in the order typed: those queued in `waiting_` first, then fresh ones from the
 * terminal. Pause and GatherTypeAhead fill that queue. Ctrl+C becomes a ProgramEnd, except that
 * ReadKeyOrBreak returns it and DropTypeAhead discards it.
 */
#include "console/console.h"

#include "core/program_end.h"

namespace morsemid {

Key Console::ReadKey() {
  const Key key = ReadKeyOrBreak();
  if (key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
  return key;
}

Key Console::ReadKeyOrBreak() {
  Show();
  for (;;) {
    if (const auto key = NextKey(std::nullopt)) return *key;
  }
}

std::optional<Key> Console::PollKey() {
  const auto key = NextKey(std::chrono::milliseconds(0));
  if (key && *key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
  return key;
}

std::optional<Key> Console::WaitKey(std::chrono::milliseconds timeout) {
  const auto key = NextKey(timeout);
  if (key && *key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
  return key;
}

void Console::Pause(int seconds) {
  Show();
  const auto key = NextKey(PauseLength(seconds));
  if (!key) return;
  if (*key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
  // The front keeps the order: NextKey took the key from there, or from the terminal with the
  // queue empty.
  waiting_.push_front(*key);
}

void Console::DropTypeAhead() {
  waiting_.clear();
  while (NextKey(std::chrono::milliseconds(0))) {
  }
}

bool Console::GatherTypeAhead(Key wanted) {
  bool found = false;
  // Asks the terminal directly: NextKey would keep taking back the keys queued below, without end.
  while (const auto key = terminal_.NextKey(std::chrono::milliseconds(0))) {
    if (*key == keys::kBreak) throw ProgramEnd{kExitInterrupted};
    found = found || *key == wanted;
    waiting_.push_back(*key);
  }
  return found;
}

std::chrono::milliseconds Console::PauseLength(int seconds) {
  // For 5 seconds: 90 + 1 = 91 ticks, exactly 5000 ms; for 1 second: 18 ticks, cut to 989 ms.
  const long ticks = 18L * seconds + (seconds + 2) / 5;
  return std::chrono::milliseconds(ticks * 10000 / 182);
}

std::optional<Key> Console::NextKey(std::optional<std::chrono::milliseconds> timeout) {
  if (!waiting_.empty()) {
    const Key key = waiting_.front();
    waiting_.pop_front();
    return key;
  }
  return terminal_.NextKey(timeout);
}

}  // namespace morsemid
