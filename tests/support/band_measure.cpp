/*
 * Measures recorded samples through a radix-2 Fourier transform written here, which works in place
 * and keeps no state between calls. The band filter goes forward, clears bins and comes back; the
 * quiet spectrum only goes forward, window by window. SoundingRuns uses no transform: it finds the
 * marks by looking for samples that are not zero.
 */
#include "support/band_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morsemid::testing {
namespace {

// The size must be a power of two, as the halving below relies on it. Only the inverse divides by
// n, so forward then inverse gives back the input.
void Transform(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // j is i with its bits reversed: for n = 8, i = 1 gives j = 4. Swapping only when i < j keeps
    // a pair from being swapped back.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = 2 * std::numbers::pi / static_cast<double>(length) * (inverse ? 1 : -1);
    const std::complex<double> step = std::polar(1.0, angle);
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
  if (inverse) {
    for (auto& x : a) x /= static_cast<double>(n);
  }
}

}  // namespace

std::vector<std::complex<double>> BandAnalytic(std::span<const std::int16_t> samples,
                                               int sample_rate, double low_hz, double high_hz) {
  // Pads with zeros up to a power of two: 1000 samples become 1024.
  std::size_t n = 1;
  while (n < samples.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (std::size_t i = 0; i < samples.size(); ++i) a[i] = samples[i];
  Transform(a, false);
  const double bin = static_cast<double>(sample_rate) / static_cast<double>(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double hz = static_cast<double>(k) * bin;
    // Positive frequencies in the band, doubled; all else gone.
    a[k] = k < n / 2 && hz >= low_hz && hz <= high_hz ? a[k] * 2.0 : 0.0;
  }
  Transform(a, true);
  // Drops the padding, so that output i belongs to sample i.
  a.resize(samples.size());
  return a;
}

std::vector<Span> SoundingRuns(std::span<const std::int16_t> samples, std::int64_t bridge) {
  std::vector<Span> runs;
  std::int64_t last_sound = -1;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    const auto at = static_cast<std::int64_t>(i);
    // With a bridge of 3, sound at 10 and 13 is one run, but sound at 10 and 14 makes two.
    if (runs.empty() || at - last_sound > bridge) {
      runs.push_back({at, at + 1});
    }
    runs.back().end = at + 1;
    last_sound = at;
  }
  return runs;
}

// The window must be a power of two, for Transform.
std::vector<double> QuietSpectrum(std::span<const std::int16_t> samples, std::span<const Span> quiet,
                                  std::size_t window) {
  std::vector<double> spectrum(window / 2, 0);
  std::vector<double> hann(window);
  for (std::size_t i = 0; i < window; ++i) {
    hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(window));
  }
  int windows = 0;
  std::vector<std::complex<double>> a(window);
  for (const Span& stretch : quiet) {
    // Takes only windows that lie wholly inside the stretch: 0 to 1024 with a window of 512 gives
    // starts 0, 256 and 512.
    for (std::int64_t at = stretch.start; at + static_cast<std::int64_t>(window) <= stretch.end;
         at += static_cast<std::int64_t>(window / 2)) {
      for (std::size_t i = 0; i < window; ++i) a[i] = samples[static_cast<std::size_t>(at) + i] * hann[i];
      Transform(a, false);
      for (std::size_t k = 0; k < window / 2; ++k) spectrum[k] += std::norm(a[k]);
      ++windows;
    }
  }
  // When no window fitted, dividing by 1 leaves zeros.
  for (double& value : spectrum) value /= std::max(windows, 1);
  return spectrum;
}

}  // namespace morsemid::testing
