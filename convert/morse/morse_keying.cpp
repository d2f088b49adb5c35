#include "convert/morse/morse_keying.h"

#include <algorithm>

#include "core/error_stop.h"
#include "convert/morse/alphabet.h"

namespace morsemid {

Keyer::Keyer(TimelineWriter& writer, ConversionListener& listener, const SpeedCurve* curve)
    : writer_(writer),
      listener_(listener),
      echoed_(listener.HearsSigns()),
      curve_(curve),
      unit_(curve != nullptr ? curve->timing().unit_microseconds : 0),
      copied_(!echoed_ && curve == nullptr) {
  // Room for a whole pattern past the most that are ever gathered.
  if (!echoed_) stretches_.resize(kGathered + kPatternStretches);
  Gather(Stretch::kLetterGap);
}

void Keyer::Pass(Stretch stretch) {
  const double units = curve_->timing().UnitsOf(stretch);
  units_ += units;
  microseconds_ += units * static_cast<double>(unit_);
}

void Keyer::SteerSpeed() {
  const std::int64_t unit = curve_->UnitAt(units_, microseconds_);
  if (unit == unit_) return;
  // What is gathered is keyed at the speed before.
  Flush();
  writer_.ChangeUnit(unit);
  unit_ = unit;
}

void Keyer::Gather(Stretch stretch) {
  if (curve_ != nullptr) Pass(stretch);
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
  if (curve_ != nullptr) {
    // The gap before the sign is keyed at the speed before it.
    if (gap_owed_) Gather(Stretch::kLetterGap);
    gap_owed_ = false;
    SteerSpeed();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0) Pass(Stretch::kElementGap);
      Pass(elements[i] == '.' ? Stretch::kDot : Stretch::kDash);
    }
  }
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
  if (copied_ && pattern.size != 0) {
    Gather(pattern);
    return true;
  }
  const std::string_view elements = ElementsIn(alphabet, character);
  if (elements.empty()) return false;
  const bool makes_pattern = copied_ && 2 * elements.size() <= kPatternStretches;
  const std::size_t at = gathered_ + (gap_owed_ ? 1 : 0);
  Sign(elements, shown);
  // What Sign just laid after the gap at `at` is the pattern's; a Flush
  // leaves it there.
  if (makes_pattern) {
    pattern.size = static_cast<std::uint8_t>(2 * elements.size());
    pattern.stretches[0] = Stretch::kLetterGap;
    std::copy_n(stretches_.data() + at, pattern.size - 1, pattern.stretches.begin() + 1);
  }
  return true;
}

void Keyer::Gather(const Pattern& pattern) {
  // Sixteen stretches are copied whatever the pattern's size: the room past
  // kGathered holds them, and the next sign starts where this one ends.
  const std::size_t skipped = gap_owed_ ? 0 : 1;
  std::copy_n(pattern.stretches.begin() + skipped, kPatternStretches, stretches_.data() + gathered_);
  gathered_ += pattern.size - skipped;
  gap_owed_ = true;
  if (gathered_ >= kGathered) Flush();
}

std::size_t Keyer::MadeRun(std::string_view prepared, std::size_t pos, Alphabet alphabet) {
  if (!copied_) return pos;
  const std::array<Pattern, 128>& made = patterns_[alphabet == Alphabet::kStandard ? 0 : 1];
  for (; pos < prepared.size(); ++pos) {
    const auto character = static_cast<unsigned char>(prepared[pos]);
    if (character == ' ') {
      Blank();
    } else if (character < 0x80 && character != '<' && made[character].size != 0) {
      Gather(made[character]);
    } else {
      break;
    }
  }
  return pos;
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
  for (std::size_t pos = keyer.MadeRun(prepared, 0, alphabet); pos < prepared.size();
       pos = keyer.MadeRun(prepared, pos, alphabet)) {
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
             Alphabet alphabet, const SpeedCurve* curve) {
  Keyer keyer(writer, listener, curve);
  KeySigns(prepared, alphabet, keyer);
  keyer.Finish();
}

}  // namespace morsemid
