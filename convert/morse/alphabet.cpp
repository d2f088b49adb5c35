/*
 * Finds the dots and dashes of a sign and cuts prepared text into signs. A table for each
 * alphabet, indexed by code point, is filled on first use and only read after that. A caller takes
 * the slice SignLength measures and hands it to ElementsOfSign, which asks the table or, for a
 * bracketed sign in the extended alphabet, ProsignElements; an empty view means there is no Morse
 * code.
 */
#include "convert/morse/alphabet.h"

#include <array>

#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"
#include "convert/morse/prosign.h"
#include "convert/text/text_encoding.h"

namespace morsemid {
namespace {

// Every sign of both alphabets lies below this code point.
constexpr char32_t kSignsBelow = 0x180;

class SignTable {
 public:
  SignTable() {
    for (const MorseCode& code : MorseTable()) {
      Put(Alphabet::kStandard, code.character, code.elements);
      Put(Alphabet::kExtended, code.character, code.elements);
    }
    for (const MorseCode& sign : ExtendedSigns()) Put(Alphabet::kExtended, sign.character, sign.elements);
  }
  std::string_view For(Alphabet alphabet, char32_t character) const {
    if (character >= kSignsBelow) return {};
    return elements_[Index(alphabet)][character];
  }

 private:
  static std::size_t Index(Alphabet alphabet) { return alphabet == Alphabet::kStandard ? 0 : 1; }
  void Put(Alphabet alphabet, char32_t character, std::string_view elements) {
    // Unchecked, unlike For: a row at or past kSignsBelow would land outside the array, so that
    // bound must rise before such a sign is added.
    elements_[Index(alphabet)][character] = elements;
  }
  std::array<std::array<std::string_view, kSignsBelow>, 2> elements_{};
};

const SignTable& Signs() {
  static const SignTable table;
  return table;
}

}  // namespace

std::string_view ElementsIn(Alphabet alphabet, char32_t character) {
  return Signs().For(alphabet, character);
}

std::size_t SignLength(std::string_view prepared, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(prepared[pos]);
  if (lead == '<') {
    const std::size_t close = prepared.find('>', pos);
    // An unclosed '<' takes the whole rest of the text; "<AR>" at 0 has its '>' at 3 and gives 4.
    return close == std::string_view::npos ? prepared.size() - pos : close + 1 - pos;
  }
  std::size_t length = 1;
  while (pos + length < prepared.size() &&
         (static_cast<unsigned char>(prepared[pos + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::string_view ElementsOfSign(std::string_view sign, Alphabet alphabet, std::string& room) {
  if (sign.size() == 1) return ElementsIn(alphabet, static_cast<unsigned char>(sign[0]));
  if (alphabet == Alphabet::kExtended && sign.size() > 2 && sign.front() == '<' && sign.back() == '>') {
    // The returned view points into `room`, so it holds only until the caller next changes that
    // string.
    room = ProsignElements(sign.substr(1, sign.size() - 2));
    return room;
  }
  const std::optional<char32_t> character = SingleCharacter(sign);
  return character ? ElementsIn(alphabet, *character) : std::string_view();
}

}  // namespace morsemid
