#pragma once

#include <cstdint>

namespace morsemid {

/// The random numbers of the band: each a function of the seed, a stream
/// (one for each thing drawn: the noise, a fading's knots, a crash's
/// strength) and an index, with no state, so that a sample is the same
/// however the recording is cut into blocks or pieces.
std::uint64_t BandHash(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);

/// A number in (0, 1), never 0 or 1.
double BandUniform(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);

/// A number of the standard normal distribution (Box and Muller).
double BandGaussian(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);

/// The streams of the band's conditions, each its own sequence.
enum BandStream : std::uint64_t {
  kNoiseStream = 1,
  kFadingStream = 2,
  kFlutterStream = 3,
  kStationsStream = 4,
  kCrashStream = 5,
  kStaticStream = 6,
};

}  // namespace morsemid
