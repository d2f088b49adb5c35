/*
 * Checks that the header keeps its fixed bytes while tempo and label vary, and that the label's
 * length takes as many bytes as it needs.
 */
#include "convert/midi/midi_header.h"

#include <gtest/gtest.h>

#include "core/error_stop.h"
#include "convert/timing/keying_speed.h"
#include "convert/midi/midi_file.h"
#include "support/hex.h"
#include "support/midi_events.h"

namespace morsemid {
namespace {

using testing::Hex;

TEST(MidiHeaderTest, ALongerLabelCarriesItsOwnLength) {
  const std::string label = " [25 WPM, Farnsworth 15] ";
  const std::string header = MidiHeader(48'000, label);
  ASSERT_EQ(header.size(), 55u + label.size());
  const std::string today = testing::StandardHeader(8);
  EXPECT_EQ(header.substr(0, 34), today.substr(0, 34));
  EXPECT_EQ(header.substr(34, 3), Hex("00 BB 80"));  // 48 000 us
  // Stops at offset 53, because byte 54 is the label's length, 0A in the standard header and 19
  // here for 25 characters.
  EXPECT_EQ(header.substr(37, 17), today.substr(37, 17));
  EXPECT_EQ(header.substr(52, 3), Hex("FF 01 19"));
  EXPECT_EQ(header.substr(55), label);
}

TEST(MidiHeaderTest, LengthsPastOneByteAreVariableLengthQuantities) {
  // 128 is the first length to need a second byte; 200 is 1 * 128 + 72, hence 81 48, and the label
  // then starts one byte later.
  const std::pair<std::size_t, std::string> cases[] = {
      {0, "00"}, {127, "7F"}, {128, "81 00"}, {200, "81 48"}, {16384, "81 80 00"}};
  for (const auto& [size, length_bytes] : cases) {
    SCOPED_TRACE(size);
    const std::string label(size, 'x');
    const std::string header = MidiHeader(150'000, label);
    const std::string length = Hex(length_bytes);
    EXPECT_EQ(header.substr(52, 2), Hex("FF 01"));
    EXPECT_EQ(header.substr(54, length.size()), length);
    EXPECT_EQ(header.substr(54 + length.size()), label);
  }
}

// 1 and 0xFFFFFF are the ends of the accepted range; zero is refused although three bytes could
// hold it.
TEST(MidiHeaderTest, TempoOutsideItsThreeBytesIsRefused) {
  EXPECT_EQ(MidiHeader(0xFFFFFF, "").substr(34, 3), Hex("FF FF FF"));
  EXPECT_EQ(MidiHeader(1, "").substr(34, 3), Hex("00 00 01"));
  EXPECT_THROW(MidiHeader(0, ""), ErrorStop);
  EXPECT_THROW(MidiHeader(0x1000000, ""), ErrorStop);
}

}  // namespace
}  // namespace morsemid
