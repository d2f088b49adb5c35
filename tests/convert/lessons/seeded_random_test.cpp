#include "convert/lessons/seeded_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace morsemid {
namespace {

// The published SplitMix64 sequence from seed 0: a lesson made from a seed
// is the same on every machine only while these hold.
TEST(SeededRandomTest, FollowsTheSplitMix64Sequence) {
  SeededRandom random(0);
  EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(random.Next(), 0x06C45D188009454FULL);
}

TEST(SeededRandomTest, BelowCoversTheRangeEvenly) {
  SeededRandom random(42);
  std::array<int, 6> seen{};
  for (int i = 0; i < 60'000; ++i) {
    const std::uint64_t drawn = random.Below(6);
    ASSERT_LT(drawn, 6u);
    ++seen[drawn];
  }
  for (const int count : seen) {
    EXPECT_GT(count, 9'500);
    EXPECT_LT(count, 10'500);
  }
  EXPECT_EQ(random.Below(1), 0u);
}

TEST(SeededRandomTest, BetweenIncludesBothEnds) {
  SeededRandom random(1);
  bool lowest = false;
  bool highest = false;
  for (int i = 0; i < 1'000; ++i) {
    const int drawn = random.Between(3, 5);
    ASSERT_GE(drawn, 3);
    ASSERT_LE(drawn, 5);
    lowest = lowest || drawn == 3;
    highest = highest || drawn == 5;
  }
  EXPECT_TRUE(lowest && highest);
  EXPECT_EQ(random.Between(7, 7), 7);
}

TEST(SeededRandomTest, WeightedFollowsTheWeights) {
  SeededRandom random(9);
  const std::vector<std::uint32_t> weights = {1, 0, 2};
  std::array<int, 3> seen{};
  for (int i = 0; i < 30'000; ++i) ++seen[random.Weighted(weights)];
  EXPECT_EQ(seen[1], 0);  // a weight of 0 is never drawn
  const double ratio = static_cast<double>(seen[2]) / seen[0];
  EXPECT_GT(ratio, 1.85);
  EXPECT_LT(ratio, 2.15);
}

}  // namespace
}  // namespace morsemid
