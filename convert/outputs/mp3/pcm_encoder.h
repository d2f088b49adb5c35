#pragma once

#include <cstdint>
#include <span>

namespace morsemid {

/// An encoder the audio writer hands its rendered samples to, block by
/// block and in order, and then finishes: one thread's encoder or one that
/// shares the work out among several.
class PcmEncoder {
 public:
  virtual ~PcmEncoder() = default;

  /// Encodes the next samples of the recording.
  virtual void Encode(std::span<const std::int16_t> pcm) = 0;
  /// Encodes what is left and completes the file. Nothing more can be
  /// encoded after it.
  virtual void Finish() = 0;
};

}  // namespace morsemid
