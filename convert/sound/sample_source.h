#pragma once

#include <cstddef>
#include <span>

namespace morsemid {

/// Where samples come from to be read back: an audio file, standard input,
/// the sound server's recording. Mono floats at full scale 1.0.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  /// The rate of the samples, in hertz.
  virtual int rate() const = 0;
  /// Fills the front of `samples` and says how many it filled; 0 only at
  /// the end of the samples.
  virtual std::size_t Read(std::span<float> samples) = 0;
};

}  // namespace morsemid
