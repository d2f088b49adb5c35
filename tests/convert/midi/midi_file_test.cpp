/*
 * Pins the bytes that frame a MIDI track: the 65-byte header with its tempo and speed label, the
 * variable-length deltas before events and the track length field. Expected bytes are spelled out
 * in hex, so a change in an encoder shows as a difference in the file itself. Values out of range
 * must end in an ErrorStop.
 */
#include "convert/midi/midi_file.h"

#include <gtest/gtest.h>

#include "core/error_stop.h"
#include "convert/timing/speed_table.h"
#include "support/hex.h"
#include "support/midi_events.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::Hex;
using testing::MidiTemplate;

// The first 22 bytes are the chunk headers, then come events up to offset 55, where the label
// starts. The tempo at 34 is 0x0249F0, or 150000 microseconds for a quarter note of 240 ticks (00
// F0).
TEST(HeaderTemplateTest, HoldsTheChunksAndPrologue) {
  const std::string header = MidiTemplate();
  ASSERT_EQ(header.size(), 65u);
  EXPECT_EQ(header.substr(0, 22), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 F0 "
                                      "4D 54 72 6B 00 00 00 48"));
  EXPECT_EQ(header.substr(22, 12), Hex("00 FF 58 04 01 02 18 08 00 FF 51 03"));
  EXPECT_EQ(header.substr(34, 3), Hex("02 49 F0"));
  EXPECT_EQ(header.substr(37, 4), Hex("00 FF 04 07"));
  EXPECT_EQ(header.substr(41, 7), "TONGEN ");
  EXPECT_EQ(header.substr(48, 7), Hex("00 C0 50 00 FF 01 0A"));
  EXPECT_EQ(header.substr(55), " [08 WPM] ");
}

TEST(HeaderTemplateTest, EightWpmIsTheTemplateItself) { EXPECT_EQ(testing::StandardHeader(8), MidiTemplate()); }

TEST(HeaderTemplateTest, SpeedChangesOnlyTempoAndLabel) {
  const std::string original = MidiTemplate();
  for (int wpm = kCommandLineWpmRange.lowest; wpm <= kCommandLineWpmRange.highest; ++wpm) {
    SCOPED_TRACE(wpm);
    const std::string header = testing::StandardHeader(wpm);
    ASSERT_EQ(header.size(), 65u);
    for (std::size_t offset = 0; offset < header.size(); ++offset) {
      // The label starts at 55 with a blank and a bracket, which puts its two digits at 57 and 58;
      // the tempo takes 34 to 36.
      const bool patchable = (offset >= 34 && offset <= 36) || offset == 57 || offset == 58;
      if (!patchable) {
        EXPECT_EQ(header[offset], original[offset]) << "offset " << offset;
      }
    }
  }
}

// The tempo is 1200000 divided by the speed: 12 gives 100000 (01 86 A0), 20 gives 60000 and 60
// gives 20000.
TEST(HeaderTemplateTest, LabelNamesTheUnitOfItsDigits) {
  EXPECT_EQ(testing::StandardHeader(2).substr(55), " [02 WPM] ");
  EXPECT_EQ(testing::StandardHeader(12).substr(55), " [12 WPM] ");
  EXPECT_EQ(testing::StandardHeader(12).substr(34, 3), Hex("01 86 A0"));
  EXPECT_EQ(testing::StandardHeader(20).substr(55), " [20 WPM] ");
  EXPECT_EQ(testing::StandardHeader(20).substr(34, 3), Hex("00 EA 60"));
  EXPECT_EQ(testing::StandardHeader(60).substr(55), " [60 WPM] ");
  EXPECT_EQ(testing::StandardHeader(60).substr(34, 3), Hex("00 4E 20"));
}

TEST(HeaderTemplateTest, SpeedOutsideTheTableIsRefused) {
  EXPECT_THROW(testing::StandardHeader(1), ErrorStop);
  EXPECT_THROW(testing::StandardHeader(61), ErrorStop);
}

// Seven bits go in a byte, with the high bit set on all but the last: 240 is 1 * 128 + 112, hence
// 81 70. Small values get a leading 80. Four bytes hold 28 bits, which makes 0x0FFFFFFF the
// largest delta.
TEST(DeltaTest, VariableLengthNeverShorterThanTwoBytes) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "80 00"},          {240, "81 70"},        {720, "85 50"},
      {1680, "8D 10"},       {128, "81 00"},        {16383, "FF 7F"},
      {16384, "81 80 00"},   {2097151, "FF FF 7F"}, {2097152, "81 80 80 00"},
      {0x0FFFFFFF, "FF FF FF 7F"},
  };
  for (const auto& [ticks, bytes] : cases) {
    SCOPED_TRACE(ticks);
    const EncodedDelta delta = EncodeDelta(ticks);
    EXPECT_EQ(std::string(delta.bytes.begin(), delta.bytes.begin() + delta.size), Hex(bytes));
  }
  EXPECT_THROW(EncodeDelta(0x10000000), ErrorStop);
  EXPECT_THROW(EncodeDelta(-1), ErrorStop);
}

// The field leaves out the first 22 bytes of the file: 74 - 22 is 52, or 0x34. A length of 21
// would fall below zero and is refused.
TEST(TrackLengthTest, CountsTheBytesAfterTheField) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {74, "00 00 00 34"},             // an empty text
      {84, "00 00 00 3E"},             // "E"
      {94, "00 00 00 48"},             // "E E": the template's own value
      {22 + 0x1DFFF8, "00 1D FF F8"},  // the longest text, six elements a character
      {22 + 0x1ABCDEF, "01 AB CD EF"},
      {0xFFFFFFFF, "FF FF FF E9"},
  };
  for (const auto& [length, bytes] : cases) {
    SCOPED_TRACE(length);
    const auto field = EncodeTrackLength(length);
    EXPECT_EQ(std::string(field.begin(), field.end()), Hex(bytes));
  }
  EXPECT_THROW(EncodeTrackLength(21), ErrorStop);
}

}  // namespace
}  // namespace morsemid
