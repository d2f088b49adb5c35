#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace morsemid::testing {

/// Measures of the band in recorded samples, made with a discrete Fourier
/// transform of the whole recording (zero-phase: nothing is delayed).

/// The analytic signal of `samples` in the band `low_hz` to `high_hz`:
/// its magnitude is the band's envelope, its angle the phase.
std::vector<std::complex<double>> BandAnalytic(std::span<const std::int16_t> samples,
                                               int sample_rate, double low_hz, double high_hz);

/// A stretch of samples, from `start` to `end` (not included).
struct Span {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

/// The marks of a clean recording: runs of sound, silences shorter than
/// `bridge` samples within them (a sine's zero crossings) bridged.
std::vector<Span> SoundingRuns(std::span<const std::int16_t> samples, std::int64_t bridge);

/// The power spectral density of the stretches of `samples` that lie
/// within `quiet` (Welch: Hann windows of `window` samples, half
/// overlapping), in bins of sample_rate / window hertz.
std::vector<double> QuietSpectrum(std::span<const std::int16_t> samples, std::span<const Span> quiet,
                                  std::size_t window);

}  // namespace morsemid::testing
