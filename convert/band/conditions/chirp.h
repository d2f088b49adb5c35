#pragma once

#include <cstdint>
#include <span>

#include "convert/band/band_context.h"
#include "convert/band/tone_quadrature.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// A keyed oscillator that chirps (--chirp): each mark starts `offset_hz`
/// above the tone and settles onto it with a time constant of 10 ms. A mark
/// starts at the first sound after a millisecond of silence; its phasor is
/// turned by the offset's phase, 2 pi offset tau (1 - e^(-t/tau)).
class Chirp : public SampleStage {
 public:
  static constexpr double kSettlingSeconds = 0.010;

  Chirp(const BandContext& context, double offset_hz);
  void Process(std::span<float> samples, std::int64_t first) override;

 private:
  ToneQuadrature quadrature_;
  double offset_hz_;
  double decay_;              // e^(-1/tau) a sample
  std::int64_t silence_ = 0;  // silent samples that start a new mark
  std::int64_t next_ = 0;
  std::int64_t quiet_ = 0;    // silent samples since the last sound
  float previous_ = 0;
  double left_ = 0;           // e^(-t/tau) of the mark now sounding
};

}  // namespace morsemid
