/*
 * Turns the elements of one sign into text by exact comparison, trying the Morse table, then the
 * extended signs, then the prosigns. The first match wins, so the order of the loops decides what
 * a sequence found in more than one list reads as.
 */
#include "convert/decode/elements/sign_reading.h"

#include <array>

#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"
#include "convert/morse/prosign.h"
#include "core/code_page.h"

namespace morsemid {
namespace {

// The prosigns heard on the air whose elements no character has.
constexpr std::array<std::string_view, 3> kProsigns = {"SK", "SOS", "HH"};

std::string Utf8Of(char32_t character) {
  std::string text;
  AppendUtf8(character, text);
  return text;
}

}  // namespace

std::string ReadSign(std::string_view elements) {
  for (const MorseCode& code : MorseTable()) {
    if (code.elements == elements) return Utf8Of(code.character);
  }
  for (const MorseCode& code : ExtendedSigns()) {
    if (code.elements == elements) return Utf8Of(code.character);
  }
  for (const std::string_view letters : kProsigns) {
    // The elements are worked out from the letters, which then serve as the text, so SK comes out
    // as "<SK>".
    if (ProsignElements(letters) == elements) {
      std::string prosign(1, '<');
      prosign += letters;
      prosign += '>';
      return prosign;
    }
  }
  return std::string(kUnreadSign);
}

}  // namespace morsemid
