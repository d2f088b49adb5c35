/*
 * Checks how encodings are named, how bytes are tested for being UTF-8, and how text in three
 * encodings becomes code points. Utf8Check and TextDecoder both carry state from one piece of
 * input to the next, so the tests give the same bytes whole and in pieces and expect one answer. A
 * decoder needs Finish after its last piece, while Utf8Check can be asked for its answer directly.
 * Bytes that are not UTF-8 are kept as escaped code points, from which ByteOf recovers the byte.
 */
#include "convert/text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morsemid {
namespace {

TEST(TextEncodingNamedTest, KnownNamesInAnyCase) {
  const std::pair<std::string_view, TextEncoding> cases[] = {
      {"utf-8", TextEncoding::kUtf8},       {"UTF-8", TextEncoding::kUtf8},
      {"utf8", TextEncoding::kUtf8},        {"cp437", TextEncoding::kCp437},
      {"CP437", TextEncoding::kCp437},      {"ibm437", TextEncoding::kCp437},
      {"latin1", TextEncoding::kLatin1},    {"Latin-1", TextEncoding::kLatin1},
      {"ISO-8859-1", TextEncoding::kLatin1},
  };
  for (const auto& [name, encoding] : cases) {
    // Stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(TextEncodingNamed(name).has_value()) << name;
    EXPECT_EQ(*TextEncodingNamed(name), encoding) << name;
  }
  for (const TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp437, TextEncoding::kLatin1}) {
    EXPECT_EQ(TextEncodingNamed(NameOf(encoding)), encoding);
  }
}

// Every encoding is listed once under the name that names it.
TEST(TextEncodingNamedTest, TheListedNamesNameEveryEncodingOnce) {
  const std::vector<std::string_view> names = TextEncodingNames();
  std::vector<TextEncoding> named;
  for (const std::string_view name : names) {
    const std::optional<TextEncoding> encoding = TextEncodingNamed(name);
    ASSERT_TRUE(encoding) << name;
    // An alias in the list would fail here, since NameOf gives one name for each encoding however
    // many names are understood.
    EXPECT_EQ(NameOf(*encoding), name);
    named.push_back(*encoding);
  }
  EXPECT_EQ(named, (std::vector<TextEncoding>{TextEncoding::kUtf8, TextEncoding::kCp437, TextEncoding::kLatin1}));
}

TEST(TextEncodingNamedTest, UnknownNames) {
  for (const std::string_view name : {"", "utf-16", "ascii", "latin2", "cp850", " utf-8", "utf-8 "}) {
    EXPECT_FALSE(TextEncodingNamed(name).has_value()) << name;
  }
}

TEST(Utf8CheckTest, Cases) {
  // The last rows place sequences around eight-byte boundaries: after "0123456" the two bytes of é
  // are at offsets 7 and 8, one on each side.
  const std::pair<std::string_view, bool> cases[] = {
      {"", true},
      {"plain ASCII\r\n\t\x01\x7F", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // é € 😀
      {"\xF4\x8F\xBF\xBF", true},                          // U+10FFFF
      {"\xEF\xBB\xBFhello", true},                         // a byte order mark
      {"caff\x85", false},                                 // code page 437 à
      {"\xC3", false},                                     // cut short at the end
      {"\xE2\x82", false},
      {"\xC3(", false},
      {"\x80", false},                                     // a stray continuation byte
      {"\xC0\xAF", false},                                 // overlong '/'
      {"\xE0\x80\xAF", false},                             // overlong '/', three bytes
      {"\xED\xA0\x80", false},                             // a surrogate
      {"\xF4\x90\x80\x80", false},                         // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      // Past runs of ASCII that are skipped a word at a time.
      {"01234567\xE2\x82\xAC" "tail of the text", true},
      {"0123456789abcdef\xC3\xA9", true},
      {"0123456789abcdef\xC3", false},
      {"0123456789abc\x80" "defghijklmnop", false},
      {"0123456\xC3\xA9" "89abcdefg\xFF", false},
  };
  for (const auto& [bytes, valid] : cases) {
    Utf8Check check;
    check.Feed(bytes);
    // No call marks the end of the input, so a sequence still open at this point must count as
    // invalid: "\xC3" alone gives false.
    EXPECT_EQ(check.Valid(), valid) << testing::PrintToString(std::string(bytes));
    // The same answer when every byte comes in a piece of its own.
    Utf8Check bytewise;
    // The view points at the loop variable, so it holds only for this call; the check must
    // remember an open sequence itself.
    for (const char byte : bytes) bytewise.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(bytewise.Valid(), valid) << testing::PrintToString(std::string(bytes));
  }
}

TEST(TextDecoderTest, TheSameWordsInEachEncoding) {
  const std::u32string expected = U"Ça déjà vu, Øre ß";
  // The literals are split where a letter such as "a" follows an escape, because a hex escape
  // takes in every hex digit after it. Ç is C3 87 here, C7 in Latin-1 and 80 in code page 437.
  EXPECT_EQ(DecodeText("\xC3\x87" "a d\xC3\xA9j\xC3\xA0 vu, \xC3\x98re \xC3\x9F", TextEncoding::kUtf8), expected);
  EXPECT_EQ(DecodeText("\xC7" "a d\xE9j\xE0 vu, \xD8re \xDF", TextEncoding::kLatin1), expected);
  // Code page 437 has no Ø: its byte 0xED is a Greek phi.
  EXPECT_EQ(DecodeText("\x80" "a d\x82j\x85 vu, \xEDre \xE1", TextEncoding::kCp437), U"Ça déjà vu, φre ß");
}

TEST(TextDecoderTest, ControlBytesStayControlCharactersInCodePage437) {
  // Code page 437 also has pictures for these bytes, such as a bullet for 0x07; decoding to those
  // would lose tabs and line ends.
  EXPECT_EQ(DecodeText("\x07\t\r\n\x1A\x7F", TextEncoding::kCp437), U"\x07\t\r\n\x1A\x7F");
  EXPECT_EQ(DecodeText("\xB0\xFF", TextEncoding::kCp437), U"\u2591\u00A0");
}

TEST(TextDecoderTest, BytesThatAreNotUtf8BecomeEscapedBytes) {
  // Each bad byte gives one escaped code point of its own. In "\xE2\x82x" the first byte calls for
  // two more, but x is not a continuation byte, so E2 and 82 are escaped separately and x is read
  // as itself.
  const std::pair<std::string_view, std::u32string> cases[] = {
      {"caff\x85 ok", {U'c', U'a', U'f', U'f', EscapedByte(0x85), U' ', U'o', U'k'}},
      {"\xC3(", {EscapedByte(0xC3), U'('}},                 // the ASCII byte survives
      {"\xE2\x82x", {EscapedByte(0xE2), EscapedByte(0x82), U'x'}},
      {"\xE2\x82", {EscapedByte(0xE2), EscapedByte(0x82)}},  // cut short by the end
      {"\xC0\xAF", {EscapedByte(0xC0), EscapedByte(0xAF)}},
      {"\xED\xA0\x80", {EscapedByte(0xED), EscapedByte(0xA0), EscapedByte(0x80)}},
      {"\xEF\xBB\xBF" "A\xEF\xBB\xBF", {U'A', 0xFEFF}},     // only a leading mark is skipped
  };
  for (const auto& [bytes, code_points] : cases) {
    EXPECT_EQ(DecodeText(bytes, TextEncoding::kUtf8), code_points)
        << testing::PrintToString(std::string(bytes));
  }
  EXPECT_TRUE(IsEscapedByte(EscapedByte(0x80)));
  EXPECT_EQ(ByteOf(EscapedByte(0xFF)), 0xFF);
  // A replacement character that is really in the text must not be taken for an escaped byte.
  EXPECT_FALSE(IsEscapedByte(0xFFFD));
}

// However the text is cut into pieces, it decodes to the same code points.
TEST(TextDecoderTest, PiecesCutAnywhereDecodeAsTheWhole) {
  // Holds a leading mark, whole sequences of two, three and four bytes, broken ones, and an E2
  // left open at the end: 24 bytes, so 325 ways to place the two cuts.
  const std::string text =
      "\xEF\xBB\xBF" "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3(\xE2\x82x\xF0\x9F\x98\xC3\xA9\xE2";
  for (const TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp437, TextEncoding::kLatin1}) {
    const std::u32string whole = DecodeText(text, encoding);
    // Both cuts may fall at either end or together, so empty pieces are tried too, even before the
    // leading mark.
    for (std::size_t first = 0; first <= text.size(); ++first) {
      for (std::size_t second = first; second <= text.size(); ++second) {
        TextDecoder decoder(encoding);
        std::u32string out;
        decoder.Decode(std::string_view(text).substr(0, first), out);
        decoder.Decode(std::string_view(text).substr(first, second - first), out);
        decoder.Decode(std::string_view(text).substr(second), out);
        // The closing E2 could still be continued by another piece; Finish settles that none will
        // come, and in UTF-8 it becomes an escaped byte.
        decoder.Finish(out);
        ASSERT_EQ(out, whole) << "cut at " << first << " and " << second;
      }
    }
    // Two cuts make at most three pieces, so only here are the four bytes of 😀 each fed alone.
    TextDecoder bytewise(encoding);
    std::u32string out;
    for (const char byte : text) bytewise.Decode(std::string_view(&byte, 1), out);
    bytewise.Finish(out);
    EXPECT_EQ(out, whole);
  }
}

}  // namespace
}  // namespace morsemid
