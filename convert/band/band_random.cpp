#include "convert/band/band_random.h"

#include <cmath>
#include <numbers>

namespace morsemid {
namespace {

// SplitMix64's finaliser: every bit of the input moves about half the bits
// of the output.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t BandHash(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  return Mix(Mix(seed ^ (stream * 0xD6E8FEB86659FD93ULL)) + (index + 1) * 0x9E3779B97F4A7C15ULL);
}

double BandUniform(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  // The top 53 bits, and half a step: never 0, never 1.
  return (static_cast<double>(BandHash(seed, stream, index) >> 11) + 0.5) * 0x1.0p-53;
}

double BandGaussian(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  const double radius = std::sqrt(-2.0 * std::log(BandUniform(seed, stream, 2 * index)));
  return radius * std::cos(2 * std::numbers::pi * BandUniform(seed, stream, 2 * index + 1));
}

}  // namespace morsemid
