#include "convert/morse_keying.h"

#include <algorithm>

#include "core/error_stop.h"
#include "convert/alphabet.h"

namespace morsemid {

Keyer::Keyer(TimelineWriter& writer, ConversionListener& listener)
    : writer_(writer), listener_(listener), echoed_(listener.HearsSigns()) {
  // Room for a whole pattern past the most that are ever gathered.
  if (!echoed_) stretches_.resize(kGathered + sizeof(Pattern::stretches));
  Gather(Stretch::kLetterGap);
}

void Keyer::Gather(Stretch stretch) {
  if (echoed_) {
    writer_.Write({&stretch, 1});
    return;
  }
  stretches_[gathered_++] = stretch;
  if (gathered_ >= kGathered) Flush();
}

void Keyer::Sign(std::string_view elements, std::string_view shown) {
  // The gap owed, then each element with the element gap before all but
  // the first, after what is gathered. The buffer only grows, so a sign
  // costs no clearing of it.
  const std::size_t at = echoed_ ? 0 : gathered_;
  if (stretches_.size() < at + 2 * elements.size()) stretches_.resize(at + 2 * elements.size());
  Stretch* const start = stretches_.data() + at;
  Stretch* out = start;
  if (gap_owed_) *out++ = Stretch::kLetterGap;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) *out++ = Stretch::kElementGap;
    *out++ = elements[i] == '.' ? Stretch::kDot : Stretch::kDash;
  }
  gap_owed_ = true;
  if (!echoed_) {
    gathered_ = static_cast<std::size_t>(out - stretches_.data());
    if (gathered_ >= kGathered) Flush();
    return;
  }
  writer_.Write({start, out});
  listener_.Keyed(shown);
}

bool Keyer::Character(std::string_view shown, Alphabet alphabet) {
  const auto character = static_cast<unsigned char>(shown[0]);
  // A byte past ASCII is no sign of its own: it starts or continues one in
  // UTF-8.
  if (character >= 0x80) return false;
  Pattern& pattern = patterns_[alphabet == Alphabet::kStandard ? 0 : 1][character];
  if (!echoed_ && gap_owed_ && pattern.size != 0) {
    std::copy(pattern.stretches.begin(), pattern.stretches.end(), stretches_.data() + gathered_);
    gathered_ += pattern.size;
    if (gathered_ >= kGathered) Flush();
    return true;
  }
  const std::string_view elements = ElementsIn(alphabet, character);
  if (elements.empty()) return false;
  const bool makes_pattern =
      !echoed_ && gap_owed_ && 2 * elements.size() <= pattern.stretches.size();
  const std::size_t at = gathered_;
  Sign(elements, shown);
  // What Sign just laid at `at` is the pattern; a Flush leaves it there.
  if (makes_pattern) {
    pattern.size = static_cast<std::uint8_t>(2 * elements.size());
    std::copy_n(stretches_.data() + at, pattern.size, pattern.stretches.begin());
  }
  return true;
}

void Keyer::Blank() {
  if (gap_owed_) {
    Gather(Stretch::kWordGap);
    gap_owed_ = false;
  }
  if (echoed_) listener_.Keyed(" ");
}

void Keyer::Flush() {
  if (gathered_ == 0) return;
  // Emptied first: a write that throws leaves nothing to write twice.
  const std::size_t count = gathered_;
  gathered_ = 0;
  writer_.Write({stretches_.data(), count});
}

void Keyer::Finish() {
  if (gap_owed_) {
    Gather(Stretch::kLetterGap);
    gap_owed_ = false;
  }
  Flush();
}

void KeySigns(std::string_view prepared, Alphabet alphabet, Keyer& keyer) {
  std::string room;
  for (std::size_t pos = 0; pos < prepared.size();) {
    // Most signs are one ASCII character.
    const auto first = static_cast<unsigned char>(prepared[pos]);
    if (first < 0x80 && first != '<' && first != ' ') {
      if (!keyer.Character(prepared.substr(pos, 1), alphabet)) {
        throw IllegalFunctionCall("while keying the text (a character without Morse code)");
      }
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
  keyer.Flush();
}

void KeyText(std::string_view prepared, TimelineWriter& writer, ConversionListener& listener,
             Alphabet alphabet) {
  Keyer keyer(writer, listener);
  KeySigns(prepared, alphabet, keyer);
  keyer.Finish();
}

}  // namespace morsemid
