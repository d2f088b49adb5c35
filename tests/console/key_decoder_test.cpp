/*
 * Feeds terminal bytes to a KeyDecoder and compares the keys it gives with a character and scan
 * code for each. Most tests are tables run through a helper that feeds a burst, reports that time
 * has passed and then takes keys until none is left. The last three tests drive the decoder by
 * hand, since they check what it holds back before the pause and in what order keys come out.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morsemid {

// Keys in failure messages as character/scan code.
static void PrintTo(const Key& key, std::ostream* out) {
  *out << int{key.character} << "/" << int{key.scan_code};
}

namespace {

// The bytes of one case arrive in bursts; time passes with no byte after
// each burst, as it does between key presses.
struct DecodeCase {
  const char* name;
  // Where the bytes are split matters: "\x1b[A" in one burst is Up, but "\x1b" and "[A" in two are
  // Esc, [ and A.
  std::vector<std::string> bursts;
  // In the order typed; an empty list means the bytes must give no key at all.
  std::vector<Key> keys;
};

// A new decoder for each call keeps bytes left over from one case out of the next.
std::vector<Key> Decode(const std::vector<std::string>& bursts) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const std::string& burst : bursts) {
    decoder.Feed(burst);
    // Settles what the burst left open: a lone Esc becomes a key and a sequence cut short is
    // dropped. Without this call the decoder would go on holding the Esc, and the loop below would
    // find nothing.
    decoder.TimePassed();
    while (const auto key = decoder.Take()) keys.push_back(*key);
  }
  return keys;
}

void ExpectCases(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Decode(c.bursts), c.keys) << c.name;
  }
}

// Function keys carry no character, only a scan code, which runs on from 59 for F1 to 68 for F10.
constexpr Key kF1{0, 59};
constexpr Key kF4{0, 62};
constexpr Key kF5{0, 63};
constexpr Key kF6{0, 64};
constexpr Key kF10{0, 68};

// The scan code names the physical key, so 'a', 'A' and Ctrl+A share 30 and differ only in the
// character: 97, 65 and 1. Ctrl+C has a key value of its own, because callers end the program on
// it.
TEST(KeyDecoderTest, PlainBytes) {
  ExpectCases({
      {"lower-case letter", {"a"}, {{'a', 30}}},
      {"upper-case letter on the same key", {"A"}, {{'A', 30}}},
      {"digit", {"1"}, {{'1', 2}}},
      {"blank", {" "}, {{' ', 57}}},
      {"shifted symbol", {"?"}, {{'?', 53}}},
      {"several characters in one burst", {"12"}, {{'1', 2}, {'2', 3}}},
      {"carriage return is Enter", {"\r"}, {keys::kEnter}},
      {"line feed is Enter", {"\n"}, {keys::kEnter}},
      {"DEL is Backspace", {"\x7f"}, {keys::kBackspace}},
      {"BS is Backspace", {"\b"}, {keys::kBackspace}},
      {"Tab", {"\t"}, {keys::kTab}},
      {"Ctrl+C is the break key", {"\x03"}, {keys::kBreak}},
      {"Ctrl+A", {"\x01"}, {{1, 30}}},
      {"Ctrl+Z", {"\x1a"}, {{26, 44}}},
      {"Ctrl+backslash", {"\x1c"}, {{28, 43}}},
      {"Ctrl+underscore", {"\x1f"}, {{31, 12}}},
      {"NUL is no key", {std::string(1, '\0')}, {}},
  });
}

// A second Esc settles the first without a pause, since no sequence goes on with Esc. In the last
// case the second Esc is therefore free to begin the arrow.
TEST(KeyDecoderTest, EscAloneNeedsThePause) {
  ExpectCases({
      {"Esc then the pause", {"\x1b"}, {keys::kEsc}},
      {"Esc twice", {"\x1b\x1b"}, {keys::kEsc, keys::kEsc}},
      {"Esc, pause, then a letter", {"\x1b", "x"}, {keys::kEsc, {'x', 45}}},
      {"Esc, pause, then [A is not an arrow", {"\x1b", "[A"}, {keys::kEsc, {'[', 26}, {'A', 30}}},
      {"Esc then an arrow", {"\x1b\x1b[A"}, {keys::kEsc, keys::kUp}},
  });
}

// Terminals disagree on these keys, so several spellings must lead to one key: Home alone comes as
// a letter after [ or O, or as number 1 or 7 before a tilde.
TEST(KeyDecoderTest, CursorAndEditingKeys) {
  ExpectCases({
      {"Up", {"\x1b[A"}, {keys::kUp}},
      {"Down", {"\x1b[B"}, {keys::kDown}},
      {"Right", {"\x1b[C"}, {keys::kRight}},
      {"Left", {"\x1b[D"}, {keys::kLeft}},
      {"Up in application mode", {"\x1bOA"}, {keys::kUp}},
      {"Left in application mode", {"\x1bOD"}, {keys::kLeft}},
      {"Home ESC[H", {"\x1b[H"}, {keys::kHome}},
      {"Home ESC[1~", {"\x1b[1~"}, {keys::kHome}},
      {"Home ESC[7~", {"\x1b[7~"}, {keys::kHome}},
      {"Home ESC OH", {"\x1bOH"}, {keys::kHome}},
      {"End ESC[F", {"\x1b[F"}, {keys::kEnd}},
      {"End ESC[4~", {"\x1b[4~"}, {keys::kEnd}},
      {"End ESC[8~", {"\x1b[8~"}, {keys::kEnd}},
      {"End ESC OF", {"\x1bOF"}, {keys::kEnd}},
      {"Page Up", {"\x1b[5~"}, {keys::kPageUp}},
      {"Page Down", {"\x1b[6~"}, {keys::kPageDown}},
      {"Insert", {"\x1b[2~"}, {keys::kInsert}},
      {"Delete", {"\x1b[3~"}, {keys::kDelete}},
      {"Shift+Tab", {"\x1b[Z"}, {{0, 15}}},
      {"keypad Enter in application mode", {"\x1bOM"}, {keys::kEnter}},
  });
}

// The modifier is read past and dropped. In "\x1b[6;5~" the 6 picks Page Down and the 5 is
// ignored; rxvt marks the modifier by ending with $, ^ or @ instead of the tilde.
TEST(KeyDecoderTest, ModifiersGiveTheSameKey) {
  ExpectCases({
      {"Ctrl+Up", {"\x1b[1;5A"}, {keys::kUp}},
      {"Shift+End", {"\x1b[1;2F"}, {keys::kEnd}},
      {"Ctrl+Page Down", {"\x1b[6;5~"}, {keys::kPageDown}},
      {"Alt+Delete", {"\x1b[3;3~"}, {keys::kDelete}},
      {"rxvt Shift+Insert", {"\x1b[2$"}, {keys::kInsert}},
      {"rxvt Ctrl+Page Up", {"\x1b[5^"}, {keys::kPageUp}},
      {"rxvt Ctrl+Shift+Home", {"\x1b[7@"}, {keys::kHome}},
      {"modifier inside SS3", {"\x1bO5A"}, {keys::kUp}},
      {"Shift+F1", {"\x1b[1;2P"}, {kF1}},
  });
}

TEST(KeyDecoderTest, FunctionKeys) {
  ExpectCases({
      {"F1 SS3", {"\x1bOP"}, {kF1}},
      {"F4 SS3", {"\x1bOS"}, {kF4}},
      {"F1 rxvt", {"\x1b[11~"}, {kF1}},
      {"F5", {"\x1b[15~"}, {kF5}},
      {"F6", {"\x1b[17~"}, {kF6}},
      {"F10", {"\x1b[21~"}, {kF10}},
      {"F1 Linux console", {"\x1b[[A"}, {kF1}},
      {"F5 Linux console", {"\x1b[[E"}, {kF5}},
  });
}

// An unknown sequence must be consumed up to its final byte, or its tail would arrive as typed
// text: F12 would leave digits and a tilde in an input field. Overlong and huge numbers must not
// be cut or wrapped into the number of a known key. A control byte inside a sequence ends it and
// still counts as a key.
TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWhole) {
  ExpectCases({
      {"F11", {"\x1b[23~"}, {}},
      {"F12 then a letter", {"\x1b[24~a"}, {{'a', 30}}},
      {"unknown tilde number", {"\x1b[99~"}, {}},
      {"unknown final letter", {"\x1b[1;5X"}, {}},
      {"keypad 5", {"\x1b[E"}, {}},
      {"private report", {"\x1b[?1;2c"}, {}},
      {"private marker with a tilde", {"\x1b[?5~"}, {}},
      {"F3 with another number is a report", {"\x1b[12;40R"}, {}},
      {"intermediate byte", {"\x1b[1 q"}, {}},
      {"parameter after an intermediate", {"\x1b[ 1q"}, {}},
      {"unknown Linux console key", {"\x1b[[Z"}, {}},
      {"unknown SS3 key", {"\x1bOz"}, {}},
      {"overlong parameters", {"\x1b[" + std::string(40, '1') + "~"}, {}},
      {"huge number", {"\x1b[99999999999999~"}, {}},
      {"sequence followed by a key", {"\x1b[99~\x1b[A"}, {keys::kUp}},
      {"unfinished sequence dropped at the pause", {"\x1b[1;5", "b"}, {{'b', 48}}},
      {"sequence broken by Esc starts anew", {"\x1b[1\x1b[B"}, {keys::kDown}},
      {"sequence broken by Enter keeps the Enter", {"\x1b[1\r"}, {keys::kEnter}},
  });
}

// The character is the code page 437 byte, and the scan code is 0 as no single key is known. The
// smiley's byte there is 1, the character of Ctrl+A, so it is dropped rather than taken for a
// control key.
TEST(KeyDecoderTest, Utf8CharactersOfCodePage437) {
  ExpectCases({
      {"e acute", {"\xc3\xa9"}, {{0x82, 0}}},
      {"e grave", {"\xc3\xa8"}, {{0x8A, 0}}},
      {"a grave", {"\xc3\xa0"}, {{0x85, 0}}},
      {"u grave", {"\xc3\xb9"}, {{0x97, 0}}},
      {"pound sign", {"\xc2\xa3"}, {{0x9C, 0}}},
      {"three-byte glyph: full block", {"\xe2\x96\x88"}, {{0xDB, 0}}},
      {"between letters", {"a\xc3\xa9z"}, {{'a', 30}, {0x82, 0}, {'z', 44}}},
      {"euro sign: not in code page 437", {"\xe2\x82\xac"}, {}},
      {"emoji: not in code page 437", {"\xf0\x9f\x98\x80"}, {}},
      {"smiley of the lower half: no control key", {"\xe2\x98\xba"}, {}},
  });
}

// The program has no Alt keys: Esc typed quickly before another key, in
// the same read, is Esc and then that key, never a combination that
// swallows the key.
TEST(KeyDecoderTest, EscBeforeAKeyInOneBurstIsBothKeys) {
  const Key kEsc = keys::kEsc;
  // Some literals are split because a hex escape takes in any hex digits that follow: "\x1b12"
  // would be one escape, not Esc and "12". The NUL case passes its length, as the string would
  // otherwise end at the NUL. Esc with only [ or O after it counts as typed keys, but one
  // parameter more, as in "\x1b[1", makes it a sequence that is dropped.
  ExpectCases({
      {"digits, Esc, digits", {"55\x1b" "12"}, {{'5', 6}, {'5', 6}, kEsc, {'1', 2}, {'2', 3}}},
      {"Esc then a letter", {"\x1bx"}, {kEsc, {'x', 45}}},
      {"Esc then a capital", {"\x1bN"}, {kEsc, {'N', 49}}},
      {"Esc then Enter", {"\x1b\r"}, {kEsc, keys::kEnter}},
      {"Esc then Backspace", {"\x1b\x7f"}, {kEsc, keys::kBackspace}},
      {"Esc then Ctrl+C", {"\x1b\x03"}, {kEsc, keys::kBreak}},
      {"Esc then a blank", {"\x1b "}, {kEsc, {' ', 57}}},
      {"Esc then a code page 437 letter", {"\x1b\xc3\xa0"}, {kEsc, {0x85, 0}}},
      {"Esc then an invalid byte", {"\x1b\xff"}, {kEsc}},
      {"Esc then NUL", {std::string("\x1b\0", 2)}, {kEsc}},
      {"three Esc then a digit", {"\x1b\x1b\x1b" "7"}, {kEsc, kEsc, kEsc, {'7', 8}}},
      {"Esc, digit, arrow", {"\x1b" "1\x1b[A"}, {kEsc, {'1', 2}, keys::kUp}},
      {"Esc and [ with nothing after", {"\x1b["}, {kEsc, {'[', 26}}},
      {"Esc and O with nothing after", {"\x1bO"}, {kEsc, {'O', 24}}},
      {"Esc, [ and Enter", {"\x1b[\r"}, {kEsc, {'[', 26}, keys::kEnter}},
      {"Esc, O and Esc", {"\x1bO\x1b"}, {kEsc, {'O', 24}, kEsc}},
      {"a sequence cut short still drops", {"\x1b[1"}, {}},
  });
}

// Overlong forms are refused even when they would decode to a usable character: E0 83 A9 works out
// to 3 x 64 + 41 = 233, which is e acute. A byte that breaks off a character is not lost with it
// but is decoded afresh, so the x after C3 still arrives.
TEST(KeyDecoderTest, InvalidUtf8IsIgnored) {
  ExpectCases({
      {"stray continuation byte", {"\xa9"}, {}},
      {"invalid lead byte", {"\xff"}, {}},
      {"overlong slash", {"\xc0\xaf"}, {}},
      {"overlong e acute", {"\xe0\x83\xa9"}, {}},
      {"surrogate", {"\xed\xa0\x80"}, {}},
      {"beyond Unicode", {"\xf4\x90\x80\x80"}, {}},
      {"lead then ASCII keeps the ASCII", {"\xc3x"}, {{'x', 45}}},
      {"lead then Esc keeps the Esc", {"\xc3\x1b[A"}, {keys::kUp}},
      {"truncated at the pause", {"\xc3", "\xa9"}, {}},
  });
}

// Follows one arrow key byte by byte, with no call to TimePassed: the final letter alone completes
// the sequence.
TEST(KeyDecoderTest, UnfinishedUntilThePause) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Unfinished());
  EXPECT_EQ(decoder.Take(), std::nullopt);  // may still become an arrow
  decoder.Feed("[");
  // Still open: a pause now would make this Esc and a typed [.
  EXPECT_TRUE(decoder.Unfinished());
  decoder.Feed("B");
  EXPECT_FALSE(decoder.Unfinished());
  EXPECT_EQ(decoder.Take(), keys::kDown);
  EXPECT_EQ(decoder.Take(), std::nullopt);
}

// A read may end in the middle of a key, so sequences and UTF-8 characters must carry over from
// one Feed to the next as long as no pause is reported.
TEST(KeyDecoderTest, SequenceSplitAcrossFeedsWithoutPause) {
  KeyDecoder decoder;
  for (const char byte : std::string("\x1b[6;5~")) {
    decoder.Feed(static_cast<std::uint8_t>(byte));
  }
  // The lead byte alone is held, while the Page Down decoded before it waits untaken in the queue.
  decoder.Feed("\xc3");
  EXPECT_TRUE(decoder.Unfinished());
  decoder.Feed("\xa0");
  EXPECT_EQ(decoder.Take(), keys::kPageDown);
  EXPECT_EQ(decoder.Take(), (Key{0x85, 0}));
  EXPECT_FALSE(decoder.Unfinished());
}

// Keys may pile up over several feeds before the first is taken. Only the closing Esc needs the
// pause; the arrow and Enter are complete as soon as they are fed.
TEST(KeyDecoderTest, KeysComeOutOldestFirst) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[A");
  decoder.Feed("\r");
  decoder.Feed("\x1b");
  decoder.TimePassed();
  EXPECT_EQ(decoder.Take(), keys::kUp);
  EXPECT_EQ(decoder.Take(), keys::kEnter);
  EXPECT_EQ(decoder.Take(), keys::kEsc);
  EXPECT_EQ(decoder.Take(), std::nullopt);
}

}  // namespace
}  // namespace morsemid
