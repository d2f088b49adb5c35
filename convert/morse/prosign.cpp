/*
 * Spells out a prosign's elements and spots prosigns in a character stream. The parser holds
 * letters from a '<' until a '>' or a misfit closes the bracket, and they stay readable until the
 * next '<' opens one.
 */
#include "convert/morse/prosign.h"

#include "convert/morse/morse_table.h"

namespace morsemid {

std::string ProsignElements(std::string_view letters) {
  if (letters.empty() || letters.size() > kMaxProsignLetters) return {};
  std::string elements;
  for (const char letter : letters) {
    if (!IsProsignLetter(static_cast<unsigned char>(letter))) return {};
    elements += MorseElementsFor(static_cast<unsigned char>(letter));
  }
  return elements;
}

ProsignParser::Step ProsignParser::Take(char32_t capital) {
  if (!open_) {
    if (capital != U'<') return Step::kOrdinary;
    open_ = true;
    letters_.clear();
    return Step::kHeld;
  }
  if (IsProsignLetter(capital) && letters_.size() < kMaxProsignLetters) {
    letters_.push_back(static_cast<char>(capital));
    return Step::kHeld;
  }
  // Closes on success and failure alike, so in "<<A>" the second '<' breaks the bracket and opens
  // none; "<>" and an eleventh letter break it too.
  open_ = false;
  if (capital == U'>' && !letters_.empty()) return Step::kProsign;
  return Step::kBroken;
}

bool ProsignParser::End() {
  const bool was_open = open_;
  open_ = false;
  return was_open;
}

}  // namespace morsemid
