/*
 * Works out how much silence is left between two signs once the tones' edges are taken off.
 */
#include "convert/outputs/encoding/pcm_encoder.h"

#include <algorithm>
#include <cmath>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/timing/timing.h"
#include "convert/sound/tone_renderer.h"

namespace morsemid {

double SilenceBetweenSigns(const EncoderInputs& inputs) {
  const double gap = std::min(inputs.timing.ShortestSecondsOf(Stretch::kLetterGap),
                              inputs.timing.ShortestSecondsOf(Stretch::kWordGap)) *
                     inputs.settings.sample_rate;
  // A gap of 2400.7 samples and a lead of 100 give 2400 - 200 - 2 = 2198.
  return std::floor(gap) - 2 * inputs.renderer.lead() - 2;
}

}  // namespace morsemid
