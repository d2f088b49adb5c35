#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/band/band_context.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// The noise's colour (--noise).
enum class NoiseColour { kWhite, kPink };

/// Receiver noise (--snr): white, or pink (3 dB less power an octave up),
/// so loud that after the receiver's filter the tone's power over the
/// noise's within 250 Hz either side of the tone is `snr_db`. Each sample is
/// drawn from the seed and its index; pink noise is white noise through a
/// filter of first-order sections, whose state starts afresh when the
/// recording does.
class BandNoise : public SampleStage {
 public:
  BandNoise(const BandContext& context, double snr_db, NoiseColour colour);
  void Process(std::span<float> samples, std::int64_t first) override;

  /// The noise's RMS after the receiver's filter, at full scale 1.0.
  double filtered_rms() const { return filtered_rms_; }
  /// The pink filter's gain at `hz` (1 at the tone; 1 everywhere for white).
  double ColourGain(double hz) const;

 private:
  struct Section {
    double pole = 0;
    double zero = 0;
    double in = 0;
    double out = 0;
  };

  BandContext context_;
  NoiseColour colour_;
  std::vector<Section> pink_;
  double pink_scale_ = 1;
  double level_ = 0;
  double filtered_rms_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace morsemid
