/*
 * Checks the small pieces of wording that messages are built from: numbers, ranges and lists of
 * choices. The range test also feeds formatted numbers back in as the ends of a range.
 */
#include "core/message_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace morsemid {
namespace {

// Zeros go only after a decimal point: 740 and 48000 keep theirs, and so does the inner zero of
// 10.05.
TEST(MessageTextTest, FiguresLoseTrailingZerosOnly) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {740, "740"}, {612.5, "612.5"}, {0.25, "0.25"}, {48000, "48000"}, {100, "100"}, {0, "0"}, {10.05, "10.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(MessageTextTest, RangesReadFromTo) {
  EXPECT_EQ(RangeText(2, 60), "2 to 60");
  EXPECT_EQ(RangeText(std::size_t{1}, std::size_t{1048576}), "1 to 1048576");
  EXPECT_EQ(RangeText(-3, 3), "-3 to 3");
  // Ends that are already text pass through as they are, which lets fractions appear in a range.
  EXPECT_EQ(RangeText(NumberText(0.5), NumberText(90)), "0.5 to 90");
}

TEST(MessageTextTest, ChoicesAreJoinedWithCommasAndOr) {
  const struct {
    std::vector<std::string_view> items;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"wav"}, "wav"},
      {{"wav", "flac"}, "wav or flac"},
      {{"utf-8", "cp437", "latin1"}, "utf-8, cp437 or latin1"},
      {{".mid", ".midi", ".smf", ".kar"}, ".mid, .midi, .smf or .kar"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinedWithOr(c.items), c.text) << c.text;
  // Items need not be text; integers are joined by the same rule.
  EXPECT_EQ(JoinedWithOr(std::vector<int>{8000, 16000, 48000}), "8000, 16000 or 48000");
}

}  // namespace
}  // namespace morsemid
