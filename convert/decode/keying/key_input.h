#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morsemid {

/// The levers of a key: a straight key's one, or a paddle's two.
enum class Lever { kStraight, kDit, kDah };

/// A lever pressed or let go; when, where the device tells it (the
/// seconds of the system's clock, CLOCK_REALTIME), else it is timed as it
/// is taken.
struct LeverMove {
  Lever lever = Lever::kStraight;
  bool pressed = false;
  std::optional<double> seconds;
};

/// How a key is wired to its device: a straight key on one key code, or a
/// paddle (Left Ctrl the dit, Right Ctrl the dah). On a serial port the
/// lines are the levers: CTS a straight key, or CTS the dit and DSR the dah.
struct KeyWiring {
  bool paddle = false;
  int key_code = 29;  // KEY_LEFTCTRL
};

/// A key being keyed live: a descriptor that becomes readable when a lever
/// may have moved, and the moves since the last look.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  virtual int fd() const = 0;
  /// Appends the moves that have come, without waiting.
  virtual void Take(std::vector<LeverMove>& moves) = 0;
  /// Whether the keying has ended: the pipe's writer gone, Esc on a
  /// terminal that is the key.
  virtual bool ended() const { return false; }
};

/// Opens --input-device PATH for `wiring`: an input device (a USB key or
/// paddle interface, read through libevdev; it must have the key codes
/// the wiring uses), a pipe of the kernel's input event records (as a key
/// read elsewhere sends them), or a serial port (its CTS and DSR lines).
/// Anything else, or a device that cannot be opened, is an ErrorStop that
/// says why, "while opening PATH".
std::unique_ptr<KeyInput> OpenKeyInput(const std::string& path, const KeyWiring& wiring);

/// The key codes of a paddle's levers.
inline constexpr int kDitKeyCode = 29;   // KEY_LEFTCTRL
inline constexpr int kDahKeyCode = 97;   // KEY_RIGHTCTRL
inline constexpr int kLargestKeyCode = 767;  // KEY_MAX

}  // namespace morsemid
