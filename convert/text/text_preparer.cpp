#include "convert/text/text_preparer.h"

#include "convert/text/letter_folding.h"
#include "core/ascii_case.h"
#include "core/code_page.h"

namespace morsemid {
namespace {

// A line feed ends a line as a carriage return does: a text from Linux
// ends its lines with a line feed alone, and its words must not run
// together. A carriage return and line feed pair gives two blanks, which
// collapse into one. A tab parts words as a blank does.
bool IsStandardBlank(char32_t c) { return c == U' ' || c == U'\r' || c == U'\n' || c == U'\t'; }

// Line ends and the characters that part words, in Unicode.
bool IsExtendedBlank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == U' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// A character the standard alphabet leaves out that --extended keys as a
// sign: one of its own (its capital), as its base letter, or as the plain
// sign of a curly quote or a dash. Said in the report of what was left out.
bool KeyedWhenExtended(char32_t character) {
  if (IsExtendedBlank(character)) return false;
  const char32_t capital = CapitalOf(character);
  return !ElementsIn(Alphabet::kExtended, capital).empty() || BaseLetterOf(capital) != 0 ||
         PlainSignOf(character) != 0;
}

}  // namespace

TextPreparer::TextPreparer(const PreparationRules& rules, LeftOutReport& report)
    : rules_(rules), report_(report), decoder_(rules.encoding) {
  for (char32_t character = 0; character < 0x80; ++character) {
    ascii_[character] = kAsciiSlowly;
    if (rules.alphabet == Alphabet::kExtended && character == U'<') continue;
    const char32_t capital = AsciiUpper(character);
    if (rules.alphabet == Alphabet::kStandard ? IsStandardBlank(character) : IsExtendedBlank(character)) {
      ascii_[character] = ' ';
    } else if (!ElementsIn(rules.alphabet, capital).empty()) {
      ascii_[character] = static_cast<char>(capital);
    }
  }
}

void TextPreparer::Feed(std::string_view bytes, std::string& prepared) {
  Release(prepared);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Most of a text is ASCII, the same in every encoding: taken byte by
    // byte, outside a prosign with one look into a table.
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte < 0x80 && decoder_.AsciiIsItself()) {
      decoder_.TookAscii();
      pos = TakeAsciiRun(bytes, pos, prepared);
      continue;
    }
    // A run of other bytes goes through the decoder, with the ASCII byte
    // after it, which ends any sequence the run leaves unfinished.
    std::size_t end = pos;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) ++end;
    if (end < bytes.size()) ++end;
    decoded_.clear();
    decoder_.Decode(bytes.substr(pos, end - pos), decoded_);
    for (const char32_t character : decoded_) {
      if (character < 0x80) {
        TakeAscii(static_cast<unsigned char>(character), prepared);
      } else {
        Take(character, prepared);
      }
    }
    pos = end;
  }
  Hold(prepared);
}

// A letter at the end of a piece may still take an accent from the next.
void TextPreparer::Hold(std::string& prepared) {
  if (rules_.alphabet != Alphabet::kExtended || letter_last_ == 0) return;
  held_ = letter_last_;
  prepared.erase(letter_at_);
}

void TextPreparer::Release(std::string& prepared) {
  if (held_ == 0) return;
  Sign(held_, prepared);
  held_ = 0;
}

std::size_t TextPreparer::TakeAsciiRun(std::string_view bytes, std::size_t pos,
                                       std::string& prepared) {
  if (!prosign_.open()) {
    // The bytes the table settles, straight into the piece: room for the
    // run of them, then cut to what was taken. The room is never more than
    // the run, so a text of bytes the table does not settle is not made
    // room for again and again (which took time growing with the square
    // of its length).
    std::size_t run_end = pos;
    while (run_end < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[run_end]);
      if (byte >= 0x80 || ascii_[byte] == kAsciiSlowly) break;
      ++run_end;
    }
    const std::size_t start = prepared.size();
    prepared.resize(start + (run_end - pos));
    char* const first = prepared.data() + start;
    char* out = first;
    char taken = kAsciiSlowly;  // what the last byte taken became
    bool blank_last = blank_last_;
    for (; pos < run_end; ++pos) {
      const char fast = ascii_[static_cast<unsigned char>(bytes[pos])];
      taken = fast;
      if (fast != ' ') {
        *out++ = fast;
        blank_last = false;
      } else if (!blank_last) {
        *out++ = ' ';
        blank_last = true;
      }
    }
    prepared.resize(start + static_cast<std::size_t>(out - first));
    blank_last_ = blank_last;
    if (taken == ' ') {
      letter_last_ = 0;
    } else if (taken != kAsciiSlowly) {
      // The run ended on a sign, the last one written.
      letter_last_ = taken >= 'A' && taken <= 'Z' ? static_cast<char32_t>(taken) : 0;
      letter_at_ = prepared.size() - 1;
    }
  }
  if (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) {
    TakeAscii(static_cast<unsigned char>(bytes[pos]), prepared);
    ++pos;
  }
  return pos;
}

void TextPreparer::TakeAscii(unsigned char character, std::string& prepared) {
  const char fast = prosign_.open() ? kAsciiSlowly : ascii_[character];
  if (fast == ' ') {
    Blank(prepared);
  } else if (fast != kAsciiSlowly) {
    letter_last_ = fast >= 'A' && fast <= 'Z' ? static_cast<char32_t>(fast) : 0;
    letter_at_ = prepared.size();
    prepared += fast;
    blank_last_ = false;
  } else {
    Take(character, prepared);
  }
}

void TextPreparer::Finish(std::string& prepared) {
  Release(prepared);
  decoded_.clear();
  decoder_.Finish(decoded_);
  for (const char32_t character : decoded_) Take(character, prepared);
  if (prosign_.End()) Broken(prepared);
}

void TextPreparer::Take(char32_t character, std::string& prepared) {
  if (rules_.alphabet == Alphabet::kStandard) {
    Ordinary(character, prepared);
    return;
  }
  switch (prosign_.Take(CapitalOf(character))) {
    case ProsignParser::Step::kOrdinary:
      Ordinary(character, prepared);
      break;
    case ProsignParser::Step::kHeld:
      break;
    case ProsignParser::Step::kProsign:
      blank_last_ = false;
      letter_last_ = 0;
      prepared += '<';
      prepared += prosign_.letters();
      prepared += '>';
      break;
    case ProsignParser::Step::kBroken:
      Broken(prepared);
      // The character that broke the bracket may open another one.
      Take(character, prepared);
      break;
  }
}

void TextPreparer::Broken(std::string& prepared) {
  LeaveOut(U'<');
  for (const char letter : prosign_.letters()) Sign(static_cast<unsigned char>(letter), prepared);
}

void TextPreparer::Ordinary(char32_t character, std::string& prepared) {
  if (rules_.alphabet == Alphabet::kStandard) {
    if (IsStandardBlank(character)) {
      Blank(prepared);
    } else if (AsciiUpper(character) != character) {
      Sign(AsciiUpper(character), prepared);
    } else if (!ElementsIn(Alphabet::kStandard, character).empty()) {
      Sign(character, prepared);
    } else {
      LeaveOut(character);
      if (KeyedWhenExtended(character)) report_.CountKeyedWhenExtended();
    }
    return;
  }
  if (IsExtendedBlank(character)) {
    Blank(prepared);
    return;
  }
  if (IsCombiningAccent(character)) {
    Accent(character, prepared);
    return;
  }
  const char32_t capital = CapitalOf(character);
  if (!ElementsIn(Alphabet::kExtended, capital).empty()) {
    Sign(capital, prepared);
    return;
  }
  const char32_t base = BaseLetterOf(capital);
  if (base != 0) {
    Sign(base, prepared);
    return;
  }
  // A text from a word processor writes its apostrophes and quotation
  // marks curly: they are keyed as the plain signs.
  const char32_t plain = PlainSignOf(character);
  if (plain != 0) {
    Sign(plain, prepared);
    return;
  }
  LeaveOut(character);
}

// A text in decomposed form writes an accented letter as the letter, then
// its accent: together they are the one letter, keyed by the same rule as
// when it is written whole (e and U+0301 are É, a and U+0301 are A).
void TextPreparer::Accent(char32_t accent, std::string& prepared) {
  if (letter_last_ == 0) {
    LeaveOut(accent);
    return;
  }
  const char32_t composed = letter_last_ < 0x80 ? ComposedLetter(letter_last_, accent) : 0;
  if (composed == 0 || ElementsIn(Alphabet::kExtended, composed).empty()) return;
  prepared.erase(letter_at_);
  Sign(composed, prepared);
}

void TextPreparer::LeaveOut(char32_t character) {
  report_.Count(character);
  letter_last_ = 0;
}

void TextPreparer::Blank(std::string& prepared) {
  letter_last_ = 0;
  if (blank_last_) return;
  prepared += ' ';
  blank_last_ = true;
}

void TextPreparer::Sign(char32_t character, std::string& prepared) {
  const bool letter = (character >= U'A' && character <= U'Z') || character >= 0x80;
  letter_last_ = letter ? character : 0;
  letter_at_ = prepared.size();
  if (character < 0x80) {
    prepared += static_cast<char>(character);
  } else {
    AppendUtf8(character, prepared);
  }
  blank_last_ = false;
}

std::string PrepareText(std::string_view bytes, const PreparationRules& rules, LeftOutReport& report) {
  TextPreparer preparer(rules, report);
  std::string prepared;
  prepared.reserve(bytes.size());
  preparer.Feed(bytes, prepared);
  preparer.Finish(prepared);
  return prepared;
}

}  // namespace morsemid
