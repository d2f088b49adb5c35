#pragma once

#include <array>
#include <string>
#include <string_view>

#include "convert/morse/alphabet.h"
#include "convert/morse/left_out_report.h"
#include "convert/morse/prosign.h"
#include "convert/text/text_encoding.h"

namespace morsemid {

/// How a text is read: its encoding and the alphabet it is keyed in.
struct PreparationRules {
  Alphabet alphabet = Alphabet::kStandard;
  TextEncoding encoding = TextEncoding::kCp437;
};

/// Prepares a text for keying as it is read, piece by piece, in constant
/// memory: whatever a piece cuts short (a UTF-8 sequence, a run of blanks,
/// an open "<" prosign, a letter that may yet take a combining accent) is
/// carried over to the next one.
///
/// The prepared text is UTF-8 in which every sign is one character of the
/// alphabet, a prosign is kept as "<AR>", and words are parted by single
/// blanks; it may begin and end with one blank. Each piece of it holds
/// whole signs only.
///
/// With the standard alphabet it is exactly today's text: a to z become
/// capitals, a carriage return, a line feed and a tab become blanks, and
/// every other character without a Morse code (a form feed among them) is
/// left out.
///
/// With the extended alphabet, lower-case letters become capitals, an
/// accented letter not in the alphabet becomes the letter under it
/// (á → A, ò → O), also when the text writes it as the letter and a
/// combining accent (e and U+0301 are É), every line end and blank (tab,
/// form feed, no-break space, ...) parts words, curly quotation marks and
/// dashes are keyed as the plain signs (’ as ', “ as ", – as -), and
/// letters and digits in angle brackets are one prosign. A "<" that opens
/// no prosign, and a ">" that closes none, are left out.
///
/// Every character left out is counted in the report, blanks and line
/// ends are not.
class TextPreparer {
 public:
  TextPreparer(const PreparationRules& rules, LeftOutReport& report);

  /// Appends the signs of the next piece of the text's bytes to `prepared`.
  void Feed(std::string_view bytes, std::string& prepared);
  /// The end of the text: whatever is still held is settled.
  void Finish(std::string& prepared);

 private:
  /// Takes the ASCII bytes from `pos` on up to and including the first
  /// the table does not settle (or every one in a prosign); returns where
  /// the next byte lies.
  std::size_t TakeAsciiRun(std::string_view bytes, std::size_t pos, std::string& prepared);
  void TakeAscii(unsigned char character, std::string& prepared);
  void Take(char32_t character, std::string& prepared);
  void Ordinary(char32_t character, std::string& prepared);
  void Blank(std::string& prepared);
  void Sign(char32_t character, std::string& prepared);
  void Broken(std::string& prepared);
  void Accent(char32_t accent, std::string& prepared);
  void LeaveOut(char32_t character);
  void Hold(std::string& prepared);
  void Release(std::string& prepared);

  PreparationRules rules_;
  LeftOutReport& report_;
  TextDecoder decoder_;
  ProsignParser prosign_;
  std::u32string decoded_;
  bool blank_last_ = false;
  // The letter that the last sign was (0 after anything else), where it
  // starts in the piece, and the one held back from the last piece.
  char32_t letter_last_ = 0;
  std::size_t letter_at_ = 0;
  char32_t held_ = 0;
  // What each ASCII character becomes outside a prosign: its sign, a
  // blank, or kAsciiSlowly for the ones Take must look at (those left out,
  // the "<").
  static constexpr char kAsciiSlowly = 0;
  std::array<char, 0x80> ascii_{};
};

/// A whole text prepared at once.
std::string PrepareText(std::string_view bytes, const PreparationRules& rules, LeftOutReport& report);

}  // namespace morsemid
