#pragma once

#include <cstdint>
#include <span>

namespace morsemid {

/// The random numbers of a generated lesson: SplitMix64 (Steele, Lea and
/// Flood, 2014; the seeding generator of xoshiro), a fixed 64-bit
/// sequence for each seed, and a mapping to ranges of its own, so that a
/// seed gives the same lesson on every machine and with every compiler
/// (the standard library's distributions differ between implementations).
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  /// The next number of the sequence: the state advances by 0x9E3779B97F4A7C15,
  /// and is mixed by two xor-shift-multiply rounds.
  std::uint64_t Next();

  /// A number from 0 to `count` - 1, each equally likely (`count` at
  /// least 1): numbers from the top of the range that would favour the
  /// low ones are drawn again.
  std::uint64_t Below(std::uint64_t count);

  /// A number from `lowest` to `highest` inclusive.
  int Between(int lowest, int highest);

  /// An index into `weights`, each index as likely as its weight is to
  /// their sum (the sum at least 1).
  std::size_t Weighted(std::span<const std::uint32_t> weights);

  /// True `per_thousand` times in a thousand.
  bool Chance(unsigned per_thousand) { return Below(1000) < per_thousand; }

 private:
  std::uint64_t state_;
};

/// A seed for a lesson without --seed: from the system's random source.
std::uint64_t FreshSeed();

}  // namespace morsemid
