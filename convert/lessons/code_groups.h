#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/morse/alphabet.h"
#include "convert/lessons/seeded_random.h"

namespace morsemid {

/// The signs a code group is drawn from, each as likely as its weight.
struct SignPool {
  std::vector<std::string> signs;
  std::vector<std::uint32_t> weights;

  /// Adds `sign` with `weight`, or adds `weight` to it when it is there.
  void Add(std::string_view sign, std::uint32_t weight);
  /// Adds `extra` to the weight of `sign`; false when it is not in the pool.
  bool Favour(std::string_view sign, std::uint32_t extra);
};

/// The signs of `set` as the text preparation reads it (UTF-8 in
/// `alphabet`: a to z as capitals, prosigns in "<>" with the extended
/// alphabet), each once, in the order given; blanks and characters without
/// Morse code are left out. Empty when nothing in it is keyable.
std::vector<std::string> SignsOf(std::string_view set, Alphabet alphabet);

inline constexpr int kDefaultGroupSize = 5;
inline constexpr int kLongestGroup = 20;

/// How many signs a code group has: from `shortest` to `longest`, each
/// length equally likely.
struct GroupSize {
  int shortest = kDefaultGroupSize;
  int longest = kDefaultGroupSize;
};

/// The signs of --groups without --chars.
inline constexpr std::string_view kDefaultGroupSigns = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// A set of single-character signs as --help writes it: a run of three or
/// more that follow one another in ASCII as its first and last with a
/// hyphen, the runs and the other signs parted by ", " ("A-Z, 0-9").
std::string SignRunsText(std::string_view signs);

/// One code group drawn from `pool` (which is not empty).
std::string CodeGroup(const SignPool& pool, GroupSize size, SeededRandom& random);

}  // namespace morsemid
