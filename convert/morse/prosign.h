#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morsemid {

/// A prosign is written as its letters between angle brackets, "<AR>",
/// "<SK>", "<BT>", and sent as one sign: the letters' elements run
/// together with element gaps between them, no letter gap.

/// The most letters and digits a prosign may have.
inline constexpr std::size_t kMaxProsignLetters = 10;

/// True for what a prosign is made of: a capital A to Z or a digit.
constexpr bool IsProsignLetter(char32_t capital) {
  return (capital >= U'A' && capital <= U'Z') || (capital >= U'0' && capital <= U'9');
}

/// The elements of the prosign whose letters are `letters` ("AR" gives
/// ".-.-."); empty when `letters` is empty, too long, or holds anything
/// but capitals and digits.
std::string ProsignElements(std::string_view letters);

/// Finds prosigns in a stream of characters, one character at a time
/// (each one already a capital): a "<", one to kMaxProsignLetters letters
/// and digits, and a ">". Any other character after the "<" breaks the
/// bracket: the "<" was no prosign's, and the letters taken after it are
/// ordinary text again.
class ProsignParser {
 public:
  enum class Step {
    /// Not part of a prosign: the caller keys it as usual.
    kOrdinary,
    /// Taken into the open bracket (the "<" itself, or a letter).
    kHeld,
    /// The ">" that closes a prosign: letters() are its letters.
    kProsign,
    /// The bracket is broken by this character: the "<" is no sign, then
    /// letters() and this character are ordinary text.
    kBroken,
  };

  Step Take(char32_t capital);
  /// The text has ended: true when a bracket was still open (it is broken:
  /// the "<" is no sign and letters() are ordinary text).
  bool End();

  /// The letters of the prosign just closed, or of the bracket just broken.
  const std::string& letters() const { return letters_; }
  bool open() const { return open_; }

 private:
  bool open_ = false;
  std::string letters_;
};

}  // namespace morsemid
