/*
 * Checks that the sink in memory keeps bytes exactly, patches them without growing, and refuses a
 * patch that does not fit, leaving the contents unchanged.
 */
#include "convert/files/byte_sink.h"

#include <gtest/gtest.h>

#include "core/error_stop.h"

namespace morsemid {
namespace {

TEST(MemorySinkTest, KeepsEveryByteValueInOrder) {
  MemorySink sink;
  std::string all;
  for (int value = 0; value < 256; ++value) all.push_back(static_cast<char>(value));
  sink.Append(all);
  // The length is given because a plain literal would end at its leading zero byte.
  sink.Append(std::string_view("\x00\x0D\x0A", 3));
  EXPECT_EQ(sink.Length(), 259u);
  EXPECT_EQ(sink.bytes(), all + std::string("\x00\x0D\x0A", 3));
}

TEST(MemorySinkTest, WriteAtOverwritesInPlace) {
  MemorySink sink;
  sink.Append("ABCDEFG");
  sink.WriteAt(2, "xy");
  sink.WriteAt(6, "z");
  EXPECT_EQ(sink.bytes(), "ABxyEFz");
  EXPECT_EQ(sink.Length(), 7u);
}

TEST(MemorySinkTest, WriteAtPastTheEndIsRefused) {
  MemorySink sink;
  sink.Append("ABC");
  EXPECT_THROW(sink.WriteAt(2, "xy"), ErrorStop);
  EXPECT_THROW(sink.WriteAt(4, ""), ErrorStop);
  // Added in 32 bits, this offset and length would wrap to 0.
  EXPECT_THROW(sink.WriteAt(0xFFFFFFFF, "x"), ErrorStop);
  EXPECT_EQ(sink.bytes(), "ABC");
}

}  // namespace
}  // namespace morsemid
