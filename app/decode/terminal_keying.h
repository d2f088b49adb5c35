#pragma once

#include <fcntl.h>

#include <optional>
#include <vector>

#include "app/decode/kitty_keyboard.h"
#include "convert/decode/keying/key_input.h"
#include "core/last_resort.h"

namespace morsemid {

class TerminalKeys;

/// The terminal itself as a straight key: the Space bar, which only a
/// terminal that reports key releases can key (the kitty keyboard
/// protocol, asked for while keying and given back however the program
/// ends). Esc ends the keying; Ctrl+C, which the terminal now sends as a
/// key, interrupts as it would have. `keys` must be reading the terminal.
class TerminalKeying : public KeyInput {
 public:
  /// Asks the terminal, and waits up to kReplySeconds for its answer.
  /// Throws TerminalCannotKey when it does not report releases.
  explicit TerminalKeying(TerminalKeys& keys);
  ~TerminalKeying() override;
  TerminalKeying(const TerminalKeying&) = delete;
  TerminalKeying& operator=(const TerminalKeying&) = delete;

  int fd() const override;
  void Take(std::vector<LeverMove>& moves) override;
  bool ended() const override { return ended_; }

  static constexpr double kReplySeconds = 1;

 private:
  TerminalKeys& keys_;
  KittyReader reader_;
  int terminal_ = -1;  // where the protocol's requests are written
  std::optional<LastResortUndo> undo_;
  bool ended_ = false;
};

/// The terminal cannot key: why, as the user reads it.
struct TerminalCannotKey {
  const char* why;
};

inline constexpr const char* kTerminalReportsNoReleases =
    "this terminal does not report key releases (the kitty keyboard protocol), so its Space bar "
    "cannot be a key; key on --input-device DEVICE instead";

}  // namespace morsemid
