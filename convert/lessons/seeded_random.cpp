/*
 * Produces a repeatable random sequence from one 64-bit state: Between and Weighted draw through
 * Below, which draws through Next, so the number and order of calls decide what later calls
 * return.
 */
#include "convert/lessons/seeded_random.h"

#include <random>

namespace morsemid {

std::uint64_t SeededRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t SeededRandom::Below(std::uint64_t count) {
  // 2^64 mod count numbers at the top would make the low results likelier.
  const std::uint64_t unfair = (0 - count) % count;
  // With a count of 10, `unfair` is 6: redrawing 0 to 5 leaves a whole multiple of ten values.
  std::uint64_t drawn = Next();
  while (drawn < unfair) drawn = Next();
  return drawn % count;
}

int SeededRandom::Between(int lowest, int highest) {
  // Widened before subtracting, since the distance between two ints can overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(highest) - lowest + 1);
  return static_cast<int>(lowest + static_cast<std::int64_t>(Below(span)));
}

std::size_t SeededRandom::Weighted(std::span<const std::uint32_t> weights) {
  std::uint64_t sum = 0;
  for (const std::uint32_t weight : weights) sum += weight;
  std::uint64_t drawn = Below(sum);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // With weights 2, 1, 1 a draw of 2 passes index 0, becomes 0 and picks index 1.
    if (drawn < weights[i]) return i;
    drawn -= weights[i];
  }
  return weights.size() - 1;  // not reached: the draw lies below the sum
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace morsemid
