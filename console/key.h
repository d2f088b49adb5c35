#pragma once

#include <cstdint>

namespace morsemid {

/// One key press as the PC keyboard reports it: the character it gives (0
/// for keys without one: arrows, Home, End, Page Up, Page Down, Delete) and
/// the PC scan code of the key.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;

  bool operator==(const Key&) const = default;
};

/// PC keyboard scan codes of the keys the program tests.
namespace scan {
inline constexpr std::uint8_t kEsc = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kC = 46;
inline constexpr std::uint8_t kSpace = 57;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace scan

/// Named keys, as the keyboard gives them.
namespace keys {
inline constexpr Key kEsc{27, scan::kEsc};
inline constexpr Key kEnter{13, scan::kEnter};
inline constexpr Key kBackspace{8, scan::kBackspace};
inline constexpr Key kTab{9, scan::kTab};
inline constexpr Key kUp{0, scan::kUp};
inline constexpr Key kDown{0, scan::kDown};
inline constexpr Key kLeft{0, scan::kLeft};
inline constexpr Key kRight{0, scan::kRight};
inline constexpr Key kHome{0, scan::kHome};
inline constexpr Key kEnd{0, scan::kEnd};
inline constexpr Key kPageUp{0, scan::kPageUp};
inline constexpr Key kPageDown{0, scan::kPageDown};
inline constexpr Key kInsert{0, scan::kInsert};
inline constexpr Key kDelete{0, scan::kDelete};
/// Ctrl+C: the break key of a terminal.
inline constexpr Key kBreak{3, scan::kC};
}  // namespace keys

/// The key a US PC keyboard presses for a printable ASCII character or a
/// control character (Ctrl+letter, Tab, Enter, Backspace, Esc), with its
/// scan code; scan code 0 for characters that have no key of their own.
Key KeyForCharacter(std::uint8_t character);

}  // namespace morsemid
