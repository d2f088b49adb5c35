#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// What a terminal that speaks the kitty keyboard protocol sends: keys as
/// `CSI code[:alternates] [; modifiers[:event]] [; text] u`, where the
/// event is 1 press (the default), 2 repeat, 3 release, and the modifiers
/// 1 + a bit each (shift 1, alt 2, ctrl 4, ...); the reply to the query of
/// its flags, `CSI ? flags u`; and the reply to the query of its primary
/// attributes, `CSI ? ... c`, which every terminal answers.
struct KittyInput {
  enum class Kind { kKey, kFlags, kAttributes };
  enum class Event { kPress = 1, kRepeat = 2, kRelease = 3 };
  Kind kind = Kind::kKey;
  int code = 0;       // the key's Unicode code (32 Space, 27 Esc), or the flags
  int modifiers = 0;  // the bits, without the 1 added
  Event event = Event::kPress;

  bool ctrl() const { return (modifiers & 4) != 0; }
  bool operator==(const KittyInput&) const = default;
};

/// Reads the terminal's bytes into what they say, a sequence cut between
/// two reads kept for the next. Every other sequence and byte is passed
/// over.
class KittyReader {
 public:
  std::vector<KittyInput> Feed(std::string_view bytes);

 private:
  std::string pending_;
};

/// The flags asked for: the kinds of key events (2) and every key as an
/// escape code (8), Space and Esc included.
inline constexpr int kKittyFlags = 2 | 8;

/// The queries sent to tell whether the terminal reports key releases:
/// its kitty flags, then its primary attributes, whose reply ends the wait.
inline constexpr std::string_view kKittyQuery = "\x1b[?u\x1b[c";
/// Pushes kKittyFlags on the terminal's stack, and pops them again.
inline constexpr std::string_view kKittyPush = "\x1b[>10u";
inline constexpr std::string_view kKittyPop = "\x1b[<u";

/// Whether the replies so far tell that the terminal speaks the protocol:
/// true at its flags, false at its attributes without them before, nothing
/// while neither has come.
std::optional<bool> KittySupported(const std::vector<KittyInput>& replies);

}  // namespace morsemid
