/*
 * Feeds raw terminal bytes to a KittyReader and compares the key events and replies it returns,
 * then checks how KittySupported judges such replies. The reader keeps an unfinished sequence
 * between calls to Feed, so the bytes of one terminal must go to one reader in the order they
 * came.
 */
#include "app/decode/kitty_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morsemid {
namespace {

using Kind = KittyInput::Kind;
using Event = KittyInput::Event;

struct Bytes {
  const char* name;
  std::vector<std::string> reads;  // the bytes as the reads give them
  // Everything expected from all the reads together, not per read.
  std::vector<KittyInput> read;
};

class KittyReaderTest : public ::testing::TestWithParam<Bytes> {};

TEST_P(KittyReaderTest, ReadsWhatTheTerminalSays) {
  const Bytes& c = GetParam();
  // One reader serves all reads of a row; a new one per read would lose the start of a cut
  // sequence such as "[32;" followed by "1:3" and "u".
  KittyReader reader;
  std::vector<KittyInput> read;
  for (const std::string& bytes : c.reads) {
    for (const KittyInput& input : reader.Feed(bytes)) read.push_back(input);
  }
  EXPECT_EQ(read, c.read) << c.name;
}

// The modifiers field is sent as one more than its bits, so a plain key has 0 here and the 5 sent
// with Ctrl+C reads as 4.
const KittyInput kSpaceDown{Kind::kKey, 32, 0, Event::kPress};
const KittyInput kSpaceUp{Kind::kKey, 32, 0, Event::kRelease};

INSTANTIATE_TEST_SUITE_P(
    Sequences, KittyReaderTest,
    ::testing::Values(
        Bytes{"space pressed, the event left out", {"\x1b[32u"}, {kSpaceDown}},
        Bytes{"space pressed, repeated and released",
              {"\x1b[32;1:1u\x1b[32;1:2u\x1b[32;1:3u"},
              {kSpaceDown, {Kind::kKey, 32, 0, Event::kRepeat}, kSpaceUp}},
        Bytes{"a sequence cut between reads, anywhere", {"\x1b", "[32;", "1:3", "u"}, {kSpaceUp}},
        Bytes{"Ctrl+C with its modifiers", {"\x1b[99;5u"}, {{Kind::kKey, 99, 4, Event::kPress}}},
        Bytes{"alternate keys and text after the code", {"\x1b[97:65;2:3;65u"}, {{Kind::kKey, 97, 1, Event::kRelease}}},
        Bytes{"Esc", {"\x1b[27u"}, {{Kind::kKey, 27, 0, Event::kPress}}},
        Bytes{"the flags' reply and the attributes'", {"\x1b[?10u\x1b[?62;22c"},
              {{Kind::kFlags, 10, 0, Event::kPress}, {Kind::kAttributes, 0, 0, Event::kPress}}},
        Bytes{"arrows, function keys, plain bytes and other sequences passed over",
              {"ab\x1b[1;1:3A\x1b[15~\x1bOP\x1b[32;1:3u\x1b[>1;2c"}, {kSpaceUp}},
        Bytes{"an event the protocol has not", {"\x1b[32;1:7u\x1b[32u"}, {kSpaceDown}},
        Bytes{"a sequence broken off by another", {"\x1b[32\x1b[32;1:3u"}, {kSpaceUp}}),
    [](const ::testing::TestParamInfo<Bytes>& row) {
      // GoogleTest takes only letters, digits and underscores in these names, so "Ctrl+C with its
      // modifiers" becomes Ctrl_C_with_its_modifiers. Two rows whose names differ only in
      // punctuation would clash.
      std::string name;
      // The cast matters because isalnum is undefined for a negative char.
      for (const char c : std::string(row.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(KittySupportedTest, TheFlagsBeforeTheAttributesTellIt) {
  KittyReader reader;
  // No reply yet is a third answer, distinct from false: the caller has to go on waiting.
  EXPECT_EQ(KittySupported(reader.Feed("")), std::nullopt);
  // Flags of 0 still count as support: the reply itself is the proof, not its value.
  EXPECT_EQ(KittySupported(reader.Feed("\x1b[?0u\x1b[?62c")), true);
  // tmux and other terminals without the protocol answer the attributes
  // alone.
  EXPECT_EQ(KittySupported(reader.Feed("\x1b[?1;2c")), false);
  // A key typed before the replies is not one.
  EXPECT_EQ(KittySupported(reader.Feed("\x1b[32u")), std::nullopt);
}

}  // namespace
}  // namespace morsemid
