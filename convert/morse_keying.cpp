#include "convert/morse_keying.h"

#include "core/error_stop.h"
#include "convert/alphabet.h"

namespace morsemid {

Keyer::Keyer(TimelineWriter& writer, ConversionListener& listener)
    : writer_(writer), listener_(listener) {
  const Stretch opening = Stretch::kLetterGap;
  writer_.Write({&opening, 1});
}

void Keyer::Sign(std::string_view elements, std::string_view shown) {
  // The gap owed, then each element with the element gap before all but
  // the first. The buffer only grows, so a sign costs no clearing of it.
  if (stretches_.size() < 2 * elements.size() + 1) stretches_.resize(2 * elements.size() + 1);
  Stretch* out = stretches_.data();
  *out++ = gap_owed_ ? Stretch::kLetterGap : Stretch::kElementGap;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) *out++ = Stretch::kElementGap;
    *out++ = elements[i] == '.' ? Stretch::kDot : Stretch::kDash;
  }
  const std::span<const Stretch> written(stretches_.data(), out);
  writer_.Write(gap_owed_ ? written : written.subspan(1));
  gap_owed_ = true;
  listener_.Keyed(shown);
}

void Keyer::Blank() {
  if (gap_owed_) {
    const Stretch gap = Stretch::kWordGap;
    writer_.Write({&gap, 1});
    gap_owed_ = false;
  }
  listener_.Keyed(" ");
}

void Keyer::Finish() {
  if (!gap_owed_) return;
  const Stretch gap = Stretch::kLetterGap;
  writer_.Write({&gap, 1});
  gap_owed_ = false;
}

void KeySigns(std::string_view prepared, Alphabet alphabet, Keyer& keyer) {
  std::string room;
  for (std::size_t pos = 0; pos < prepared.size();) {
    // Most signs are one ASCII character.
    const auto first = static_cast<unsigned char>(prepared[pos]);
    if (first < 0x80 && first != '<' && first != ' ') {
      const std::string_view elements = ElementsIn(alphabet, first);
      if (elements.empty()) {
        throw IllegalFunctionCall("while keying the text (a character without Morse code)");
      }
      keyer.Sign(elements, prepared.substr(pos, 1));
      ++pos;
      continue;
    }
    const std::size_t length = SignLength(prepared, pos);
    const std::string_view sign = prepared.substr(pos, length);
    pos += length;
    if (sign == " ") {
      keyer.Blank();
      continue;
    }
    const std::string_view elements = ElementsOfSign(sign, alphabet, room);
    if (elements.empty()) {
      throw IllegalFunctionCall("while keying the text (a character without Morse code)");
    }
    keyer.Sign(elements, sign);
  }
}

void KeyText(std::string_view prepared, TimelineWriter& writer, ConversionListener& listener,
             Alphabet alphabet) {
  Keyer keyer(writer, listener);
  KeySigns(prepared, alphabet, keyer);
  keyer.Finish();
}

}  // namespace morsemid
