/*
 * Decodes texts in UTF-8, code page 437 and Latin-1, looks encodings up by name and checks streams
 * for valid UTF-8. StartOf holds the lead byte rules that both DecodeOne and Utf8Check::Feed
 * follow, so checker and decoder agree on what is valid. Text may arrive in pieces: the checker
 * carries a count and bounds from one piece to the next, the decoder the unfinished bytes
 * themselves. Finish must follow the last piece, or a sequence still pending is lost.
 */
#include "convert/text/text_encoding.h"

#include <cstring>

#include "core/ascii_case.h"
#include "core/code_page.h"

namespace morsemid {
namespace {

struct SequenceStart {
  // Bytes that follow the lead byte; -1 for a byte that cannot lead.
  int following;
  // The bounds of the first following byte.
  std::uint8_t lowest;
  std::uint8_t highest;
};

// What a lead byte of UTF-8 allows: the narrower bounds after E0, ED, F0
// and F4 rule out overlong forms, the surrogates and code points past
// U+10FFFF.
constexpr SequenceStart StartOf(std::uint8_t lead) {
  if (lead < 0x80) return {0, 0, 0};
  // 80 to BF can only continue a sequence; C0 and C1 could only begin overlong forms of ASCII.
  if (lead < 0xC2) return {-1, 0, 0};
  if (lead < 0xE0) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead < 0xF0) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead < 0xF4) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {-1, 0, 0};
}

// The bits of a lead byte that belong to the code point, indexed by the number of bytes that
// follow it.
constexpr std::uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};

enum class Decoded { kCharacter, kInvalid, kCutShort };

// Decodes the sequence at bytes[pos]: a character (its length in `length`),
// an invalid byte (length 1), or a valid start that the bytes end too soon
// for.
Decoded DecodeOne(std::string_view bytes, std::size_t pos, char32_t& code_point,
                  std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(bytes[pos]);
  const SequenceStart start = StartOf(lead);
  // Stays 1 unless the whole sequence proves valid, so a caller steps over the bad lead byte alone
  // and tries the next byte afresh.
  length = 1;
  if (start.following < 0) return Decoded::kInvalid;
  code_point = lead & kLeadMask[start.following];
  for (int i = 1; i <= start.following; ++i) {
    // The end is tested only after the earlier bytes have passed: E0 at the end is cut short, but
    // E0 80 is invalid at once.
    if (pos + static_cast<std::size_t>(i) >= bytes.size()) return Decoded::kCutShort;
    const auto next = static_cast<std::uint8_t>(bytes[pos + static_cast<std::size_t>(i)]);
    const std::uint8_t lowest = i == 1 ? start.lowest : 0x80;
    const std::uint8_t highest = i == 1 ? start.highest : 0xBF;
    if (next < lowest || next > highest) return Decoded::kInvalid;
    // E2 82 AC builds up as 2, then 0x82, then 0x20AC.
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  length = static_cast<std::size_t>(start.following) + 1;
  return Decoded::kCharacter;
}

}  // namespace

std::optional<TextEncoding> TextEncodingNamed(std::string_view name) {
  struct Name {
    std::string_view name;
    TextEncoding encoding;
  };
  static constexpr Name kNames[] = {
      {"utf-8", TextEncoding::kUtf8},
      {"utf8", TextEncoding::kUtf8},
      {"cp437", TextEncoding::kCp437},
      {"437", TextEncoding::kCp437},
      {"ibm437", TextEncoding::kCp437},
      {"latin1", TextEncoding::kLatin1},
      {"latin-1", TextEncoding::kLatin1},
      {"iso-8859-1", TextEncoding::kLatin1},
      {"iso8859-1", TextEncoding::kLatin1},
  };
  // The table holds lower-case names only, so folding the argument is enough to ignore case.
  const std::string lower = AsciiLowercase(name);
  for (const Name& known : kNames) {
    if (known.name == lower) return known.encoding;
  }
  return std::nullopt;
}

std::vector<std::string_view> TextEncodingNames() {
  std::vector<std::string_view> names;
  for (const TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp437, TextEncoding::kLatin1}) {
    names.push_back(NameOf(encoding));
  }
  return names;
}

std::string_view NameOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return "utf-8";
    case TextEncoding::kCp437:
      return "cp437";
    case TextEncoding::kLatin1:
      return "latin1";
  }
  return "utf-8";
}

void Utf8Check::Feed(std::string_view piece) {
  for (std::size_t at = 0; at < piece.size(); ++at) {
    // Outside a sequence, ASCII is skipped eight bytes at a time.
    if (needed_ == 0) {
      // The top bit of each of the eight bytes: none set means all are ASCII, whatever the
      // machine's byte order. memcpy does the load because the piece need not be aligned.
      constexpr std::uint64_t kHighBits = 0x8080808080808080;
      std::uint64_t eight = 0;
      while (at + sizeof eight <= piece.size() &&
             (std::memcpy(&eight, piece.data() + at, sizeof eight), (eight & kHighBits) == 0)) {
        at += sizeof eight;
      }
      // The skip may end exactly at the piece's end, where piece[at] below would read past it.
      if (at == piece.size()) return;
    }
    const auto byte = static_cast<std::uint8_t>(piece[at]);
    if (byte < 0x80 && needed_ == 0) continue;
    if (!valid_) return;
    if (needed_ > 0) {
      // An ASCII byte inside a sequence fails here too, as lowest_ is never below 0x80.
      if (byte < lowest_ || byte > highest_) {
        valid_ = false;
        return;
      }
      --needed_;
      // Only the first following byte has narrower bounds; the later ones take the full range.
      lowest_ = 0x80;
      highest_ = 0xBF;
      continue;
    }
    const SequenceStart start = StartOf(byte);
    if (start.following < 0) {
      valid_ = false;
      return;
    }
    needed_ = start.following;
    if (needed_ > 0) {
      lowest_ = start.lowest;
      highest_ = start.highest;
    }
  }
}

void TextDecoder::Decode(std::string_view piece, std::u32string& out) {
  if (piece.empty()) return;
  // `out` may already hold earlier text, so the byte order mark is looked for where this call's
  // output begins.
  const std::size_t first = out.size();
  switch (encoding_) {
    case TextEncoding::kUtf8:
      DecodeUtf8(piece, out);
      break;
    case TextEncoding::kCp437:
      for (const char c : piece) {
        const auto byte = static_cast<std::uint8_t>(c);
        out.push_back(byte < 0x80 ? char32_t{byte} : UnicodeFromCp437(byte));
      }
      break;
    case TextEncoding::kLatin1:
      for (const char c : piece) out.push_back(static_cast<std::uint8_t>(c));
      break;
  }
  // A mark split between pieces yields no output until it is complete, so at_start_ waits for the
  // first call that appends something.
  if (at_start_ && out.size() > first) {
    at_start_ = false;
    if (encoding_ == TextEncoding::kUtf8 && out[first] == 0xFEFF) out.erase(first, 1);
  }
}

void TextDecoder::DecodeUtf8(std::string_view piece, std::u32string& out) {
  char32_t code_point = 0;
  std::size_t length = 0;
  std::size_t pos = 0;
  if (!pending_.empty()) {
    // The sequences that begin in the bytes kept from the last piece: none
    // is longer than four bytes, so three more bytes finish each of them.
    std::string joined = pending_;
    joined.append(piece.substr(0, 3));
    std::size_t at = 0;
    while (at < pending_.size()) {
      const Decoded decoded = DecodeOne(joined, at, code_point, length);
      if (decoded == Decoded::kCutShort) {
        // Only when the whole piece is shorter than three bytes.
        pending_ = joined.substr(at);
        return;
      }
      // With E2 kept and 41 arriving, E2 becomes U+DCE2 and the 41 is left for the main loop.
      out.push_back(decoded == Decoded::kCharacter ? code_point
                                                   : EscapedByte(static_cast<std::uint8_t>(joined[at])));
      at += length;
    }
    // The bytes of `piece` already used: with E2 82 kept and AC 41 arriving, `at` ends at 3, so
    // decoding goes on at 3 - 2 = 1, the 41.
    pos = at - pending_.size();
    pending_.clear();
  }
  while (pos < piece.size()) {
    const auto byte = static_cast<std::uint8_t>(piece[pos]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++pos;
      continue;
    }
    const Decoded decoded = DecodeOne(piece, pos, code_point, length);
    if (decoded == Decoded::kCutShort) {
      pending_ = piece.substr(pos);
      return;
    }
    out.push_back(decoded == Decoded::kCharacter ? code_point : EscapedByte(byte));
    pos += length;
  }
}

void TextDecoder::Finish(std::u32string& out) {
  for (const char c : pending_) out.push_back(EscapedByte(static_cast<std::uint8_t>(c)));
  pending_.clear();
}

std::optional<char32_t> SingleCharacter(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  char32_t code_point = 0;
  std::size_t length = 0;
  // The length test refuses a valid character with anything after it.
  if (DecodeOne(utf8, 0, code_point, length) != Decoded::kCharacter || length != utf8.size()) {
    return std::nullopt;
  }
  return code_point;
}

std::u32string DecodeText(std::string_view bytes, TextEncoding encoding) {
  TextDecoder decoder(encoding);
  std::u32string out;
  decoder.Decode(bytes, out);
  // Without this, a sequence cut short at the end of `bytes` would vanish instead of showing as
  // escaped bytes.
  decoder.Finish(out);
  return out;
}

}  // namespace morsemid
