#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morsemid::testing {

/// A tone found in decoded audio: where its envelope crosses half its
/// level on the way up and on the way down, in samples, with sample i
/// taken at instant i (so a tone keyed from sample s to sample e, its
/// edges centred on those instants, measures from s to e).
struct Mark {
  double start = 0;
  double end = 0;
};

/// Finds every tone of `tone_hz` in `samples` (at `sample_rate`) as any
/// listener of a keyed tone does: a quadrature demodulator at the tone,
/// its products smoothed by a symmetric low-pass (cascaded moving sums of
/// about one cycle, whose delay is taken off), the envelope's 50 %
/// crossings (of the loudest level in the file) interpolated between
/// samples. A tone counts once its envelope has passed 75 %; a lossy
/// codec's ripple near half level gives no extra marks.
std::vector<Mark> DetectMarks(std::span<const std::int16_t> samples, double tone_hz,
                              int sample_rate);

}  // namespace morsemid::testing
