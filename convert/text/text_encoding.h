#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// How the bytes of a text stand for its characters.
enum class TextEncoding {
  /// Unicode's UTF-8.
  kUtf8,
  /// Code page 437, the PC's own: bytes 0 to 127 are ASCII (the control
  /// characters among them stay control characters: a tab, a line end),
  /// bytes 128 to 255 the PC's accented letters, Greek letters and signs.
  kCp437,
  /// ISO 8859-1: every byte is the code point of the same number.
  kLatin1,
};

/// The encoding a --encoding value names, its own name (NameOf) or one of
/// the other names it goes by, in any letter case. Nothing for any other
/// name.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);

/// The name of `encoding` as --encoding takes it: "utf-8".
std::string_view NameOf(TextEncoding encoding);

/// The name of every encoding, in the order the usage lists them.
std::vector<std::string_view> TextEncodingNames();

/// A byte that is not part of valid UTF-8 decodes to a code point of its
/// own, U+DC80 to U+DCFF (byte 0x80 to 0xFF), so that it can be counted
/// and shown as the byte it was. These are lone surrogates: no valid text
/// holds them.
constexpr char32_t EscapedByte(std::uint8_t byte) { return 0xDC00 + byte; }
constexpr bool IsEscapedByte(char32_t code_point) {
  return code_point >= 0xDC80 && code_point <= 0xDCFF;
}
constexpr std::uint8_t ByteOf(char32_t escaped_byte) {
  return static_cast<std::uint8_t>(escaped_byte - 0xDC00);
}

/// Tells whether a stream of bytes, given in pieces of any size, is valid
/// UTF-8: no stray continuation bytes, no sequence cut short, no overlong
/// form, no surrogate, nothing past U+10FFFF. Plain ASCII is valid.
class Utf8Check {
 public:
  void Feed(std::string_view piece);
  /// True when everything fed so far is valid and ends with a whole
  /// character.
  bool Valid() const { return valid_ && needed_ == 0; }

 private:
  bool valid_ = true;
  int needed_ = 0;
  // The bounds of the next continuation byte: narrower than 0x80 to 0xBF
  // just after a lead byte that rules out overlong forms or surrogates.
  std::uint8_t lowest_ = 0x80;
  std::uint8_t highest_ = 0xBF;
};

/// Turns the bytes of a text into code points, piece by piece: a UTF-8
/// sequence may be split between two pieces. In UTF-8, a byte order mark
/// at the very start is skipped (it marks the encoding and is no character
/// of the text), and every byte that is not part of a valid sequence
/// becomes its EscapedByte; the bytes after it are decoded afresh, so an
/// ASCII byte is never swallowed by a broken sequence.
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

  /// Appends the code points of `piece` to `out`, keeping the start of a
  /// sequence that the piece cuts short for the next one.
  void Decode(std::string_view piece, std::u32string& out);
  /// The end of the text: a sequence left unfinished becomes escaped bytes.
  void Finish(std::u32string& out);

  /// True when the next byte, if ASCII, is that character in every
  /// encoding: no UTF-8 sequence is half-read. A caller may then take an
  /// ASCII byte itself, and tells the decoder with TookAscii().
  bool AsciiIsItself() const { return pending_.empty(); }
  void TookAscii() { at_start_ = false; }

 private:
  void DecodeUtf8(std::string_view piece, std::u32string& out);

  TextEncoding encoding_;
  bool at_start_ = true;
  // The bytes of a UTF-8 sequence not yet complete (at most three).
  std::string pending_;
};

/// The one character that `utf8` holds, or nothing when it holds more, less
/// or anything that is not valid UTF-8.
std::optional<char32_t> SingleCharacter(std::string_view utf8);

/// The whole of `bytes` decoded at once.
std::u32string DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace morsemid
