/*
 * Tallies left-out characters in bounded memory and words the result for the user. Count looks a
 * character up in the bit pages of seen_, gives a new one an entry while there is room, and
 * remembers it as the last one so that a run skips the lookups. Message and ExtendedHint only read
 * these tallies; total_ covers every call to Count, while the entries may cover just part of them.
 */
#include "convert/morse/left_out_report.h"

#include <cstdio>

#include "core/code_page.h"
#include "core/unsafe_characters.h"
#include "convert/text/text_encoding.h"

namespace morsemid {
namespace {

std::string Hex(const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Characters that take no room, draw nothing, change how the line is
// shown, or draw only on the one before them (a combining mark, which in
// the report always stands alone in its quotes): shown by their number.
bool Invisible(char32_t c) {
  return IsUnsafeCharacter(c) || IsCombiningMark(c) || (c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

void LeftOutReport::Count(char32_t character) {
  constexpr char32_t kCodePoints = 0x110000;
  // Entry indexes run from 0 to kShownCharacters - 1, so this value can stand for "no entry".
  constexpr std::size_t kNone = kShownCharacters;
  // Keeps the page index below inside seen_, whose pages end at 0x10FFFF.
  if (character >= kCodePoints) character = 0xFFFD;
  ++total_;
  // last_ starts at 0, so without the total_ test a first U+0000 would pass for a repeat and touch
  // an entry that does not exist.
  if (total_ > 1 && character == last_) {
    if (last_index_ != kNone) ++entries_[last_index_].count;
    return;
  }
  last_ = character;
  last_index_ = kNone;
  auto& page = seen_[character / kPageBits];
  if (!page) page = std::make_unique<std::bitset<kPageBits>>();
  if (!page->test(character % kPageBits)) {
    page->set(character % kPageBits);
    ++distinct_;
    if (entries_.size() < kShownCharacters) {
      index_.emplace(character, entries_.size());
      last_index_ = entries_.size();
      entries_.push_back({character, 1});
    }
    return;
  }
  // A character seen before but missing here first came when the entries were full: it counts in
  // total_ alone, and last_index_ stays kNone.
  const auto found = index_.find(character);
  if (found != index_.end()) {
    last_index_ = found->second;
    ++entries_[last_index_].count;
  }
}

std::string ShownInReport(char32_t character, bool utf8) {
  if (IsEscapedByte(character)) return Hex("\\x%02x", ByteOf(character));
  if (character == U'"') return "\\\"";
  if (character == U'\\') return "\\\\";
  if (character < 0x80 && !Invisible(character)) return std::string(1, static_cast<char>(character));
  if (character < 0x80) return Hex("\\x%02x", static_cast<unsigned>(character));
  if (Invisible(character) || !utf8) {
    return Hex(character > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(character));
  }
  std::string shown;
  AppendUtf8(character, shown);
  return shown;
}

std::string LeftOutReport::Message(bool utf8) const {
  if (empty()) return "";
  const std::string times = utf8 ? "\u00D7" : "x";
  std::string message = std::to_string(total_);
  message += total_ == 1 ? " character has no Morse code and was left out: "
                         : " characters have no Morse code and were left out: ";
  // Ends as the count of the characters without an entry: 50 in total with 45 in the entries
  // leaves 5, shown as "and 3 other characters ×5" when distinct_ is 43 and 40 are listed.
  std::uint64_t rest = total_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) message += ", ";
    message += '"' + ShownInReport(entries_[i].character, utf8) + "\" " + times +
               std::to_string(entries_[i].count);
    rest -= entries_[i].count;
  }
  if (distinct_ > entries_.size()) {
    const std::uint64_t others = distinct_ - entries_.size();
    message += ", and " + std::to_string(others) + (others == 1 ? " other character " : " other characters ") +
               times + std::to_string(rest);
  }
  return message;
}

std::string LeftOutReport::ExtendedHint() const {
  if (keyed_when_extended_ == 0) return "";
  return "--extended would key " +
         (keyed_when_extended_ == total_ ? std::string(total_ == 1 ? "it" : "all of them")
                                         : std::to_string(keyed_when_extended_) + " of them");
}

}  // namespace morsemid
