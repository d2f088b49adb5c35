#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/key.h"
#include "console/screen.h"
#include "ui/copy/played_time.h"

namespace morsemid {

/// What a key did to the copy.
enum class CopyEntryOutcome {
  kHandled,    ///< a sign, a blank or Backspace changed the copy
  kIgnored,    ///< a key that is not part of a copy
  kDone,       ///< Enter: the copy is complete
  kCancelled,  ///< Esc
};

/// The longest copy taken, in characters: more than three screens full,
/// and short enough for its alignment with the text to stay small.
inline constexpr std::size_t kLongestCopy = 4000;

/// The copy as the learner types it, as on paper: signs (letters in
/// capitals), blanks between words, Backspace to take the last character
/// back, Enter at the end. Takes one key at a time; draws onto the grid.
class CopyEntry {
 public:
  CopyEntryOutcome Take(Key key);
  /// The copy so far, UTF-8.
  const std::string& copy() const { return copy_; }

  /// The typing screen: the title, what to do, the copy so far in rows 5
  /// to 21 (its last rows, when it is longer) with the cursor after it, and
  /// the keys on row 23.
  void Draw(Screen& screen) const;
  /// The screen while the text sounds: as Draw, with what to do on row 3,
  /// the played time and its bar on row 22 and the keys on row 23; with
  /// `shown` false (head copy) the copy stays hidden and the cursor too.
  void DrawWhileSounding(Screen& screen, const PlayedTime& time, bool shown) const;

  /// A line on row 2 of both screens, under the title (code page 437,
  /// already in the user's language): what is being copied. None without.
  void SetHeading(std::string heading) { heading_ = std::move(heading); }

 private:
  void DrawFrame(Screen& screen, std::string_view what, std::string_view keys) const;
  void DrawCopy(Screen& screen) const;

  std::string heading_;
  std::string copy_;
  /// The length of each character of the copy in bytes, for Backspace.
  std::basic_string<unsigned char> lengths_;
};

}  // namespace morsemid
