#pragma once

#include <cstdint>

namespace morsemid {

class ReceiverFilter;

/// What every condition of the band is made from: the seed it draws from,
/// the keyed tone (its pitch and its amplitude in the rendered samples, at
/// full scale 1.0), the sample rate, and the receiver's filter that all of
/// it passes through.
struct BandContext {
  std::uint64_t seed = 0;
  double tone_hz = 0;
  int sample_rate = 0;
  double tone_amplitude = 0;
  const ReceiverFilter* filter = nullptr;
};

}  // namespace morsemid
