/*
 * Plays a scripted keyboard: NextKey serves keys from `ahead_` before those in `keys_`, and only
 * the latter raise `keys_taken_`.
 */
#include "support/scripted_terminal.h"

#include <vector>

namespace morsemid::testing {

void ScriptedTerminal::Type(std::string_view text) {
  for (const char character : text) {
    keys_.push_back(KeyForCharacter(static_cast<std::uint8_t>(character)));
  }
}

std::optional<Key> ScriptedTerminal::NextKey(std::optional<std::chrono::milliseconds> timeout) {
  // Moves over each key whose count of taken keys has been reached; a key set for 2 becomes ready
  // once two have been taken.
  std::erase_if(later_, [this](const std::pair<std::size_t, Key>& later) {
    if (later.first > keys_taken_) return false;
    ahead_.push_back(later.second);
    return true;
  });
  if (!ahead_.empty()) {
    const Key key = ahead_.front();
    ahead_.pop_front();
    return key;
  }
  // A zero timeout sees only keys in `ahead_`, even while `keys_` holds more. Waiting without a
  // timeout on an empty script throws, as it could never end.
  if (keys_.empty() || (timeout && timeout->count() == 0)) {
    if (!timeout) throw ScriptExhausted();
    ++timed_waits_;
    return std::nullopt;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  ++keys_taken_;
  return key;
}

const Screen& ScriptedTerminal::last_shown() const {
  if (shown_.empty()) throw std::logic_error("nothing was shown");
  return shown_.back();
}

}  // namespace morsemid::testing
