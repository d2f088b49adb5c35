#pragma once

#include <string>
#include <vector>

namespace morsemid {

/// The size of the terminal window, in character cells.
struct TerminalSize {
  int columns = 0;
  int rows = 0;

  /// Whether the 80 x 25 screen fits into it.
  bool HoldsScreen() const;
  bool operator==(const TerminalSize&) const = default;
};

/// The notice shown in place of the screen while the terminal is too
/// small, broken at blanks into lines that fit its width (a word longer
/// than the width is cut), as many lines as it has rows.
std::vector<std::string> SizeNotice(TerminalSize size);

}  // namespace morsemid
