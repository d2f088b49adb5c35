#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace morsemid {

/// The characters of a text that have no Morse code and were left out:
/// how often each one came, in the order they first came. Blanks and line
/// ends are not counted: they are the gaps between words. It takes the
/// same memory for any text: the first kShownCharacters characters are
/// counted one by one, the others together.
class LeftOutReport {
 public:
  struct Entry {
    char32_t character;
    std::uint64_t count;
  };

  /// One more `character` left out: a Unicode code point, or an
  /// EscapedByte for a byte that is not valid UTF-8.
  void Count(char32_t character);
  /// Of the characters counted, one more that --extended would key: the
  /// standard alphabet left it out, the extended one has a sign for it.
  void CountKeyedWhenExtended() { ++keyed_when_extended_; }

  bool empty() const { return total_ == 0; }
  /// All characters left out, counted as often as they came.
  std::uint64_t total() const { return total_; }
  /// How many different characters were left out.
  std::uint64_t distinct() const { return distinct_; }
  /// The first kShownCharacters different characters left out, with their
  /// counts, first come first.
  const std::vector<Entry>& entries() const { return entries_; }

  /// The message for standard error, or "" when nothing was left out, e.g.
  /// `3 characters have no Morse code and were left out: "#" ×2, "%" ×1`.
  /// Each character stands in double quotes; a control character, a byte
  /// that was not valid UTF-8, an invisible formatting character, a double
  /// quote and a backslash are written as escapes (\x07, \xc3, \u200b, \",
  /// \\). Past the first kShownCharacters, the rest are summed up ("and 12
  /// other characters ×40"). For a terminal that cannot show UTF-8
  /// (`utf8` false) the line is plain ASCII: every other character as \u
  /// and its code point, and "x" for the multiplication sign.
  std::string Message(bool utf8) const;
  /// How many of them --extended would key ("--extended would key 2 of
  /// them", "... it", "... all of them"), or "" when it would key none.
  std::string ExtendedHint() const;

  static constexpr std::size_t kShownCharacters = 40;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<char32_t, std::size_t> index_;
  // One bit for every code point: whether it was left out before, in
  // pages of 4096 code points made when first needed.
  static constexpr std::size_t kPageBits = 0x1000;
  std::array<std::unique_ptr<std::bitset<kPageBits>>, 0x110000 / kPageBits> seen_;
  std::uint64_t total_ = 0;
  std::uint64_t distinct_ = 0;
  std::uint64_t keyed_when_extended_ = 0;
  // The last character counted and its entry (none past the shown ones):
  // a run of one character is counted without a lookup.
  char32_t last_ = 0;
  std::size_t last_index_ = 0;
};

/// How `character` is written in the report, without its quotes.
std::string ShownInReport(char32_t character, bool utf8);

}  // namespace morsemid
