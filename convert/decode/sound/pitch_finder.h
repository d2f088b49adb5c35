#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace morsemid {

/// Where the tone is looked for, in hertz.
struct PitchSearch {
  double lowest_hz = 150;
  double highest_hz = 2100;
};

/// The whole search, or (with a tone given) a narrow band around it.
PitchSearch PitchSearchFor(std::optional<double> tone_hz);

/// The pitch of a keyed tone: the strongest peak of the power spectrum,
/// averaged over frames of about a quarter of a second (Hann windows, half
/// overlapping), within the search band. Good to a bin or so; the
/// mixer's own phase finds the rest.
class PitchFinder {
 public:
  PitchFinder(int sample_rate, PitchSearch search);

  void Add(std::span<const float> samples);
  /// The pitch, or nothing when no samples came.
  std::optional<double> Pitch();
  /// How far the pitch's peak stands out of what is heard around it: its
  /// power over the median of the bins within 150 Hz (0 without samples).
  /// Noise alone stays below about 2; a keyed tone far above it.
  double Prominence();

 private:
  void TakeFrame();

  int sample_rate_;
  PitchSearch search_;
  std::size_t frame_;
  std::vector<float> pending_;
  std::vector<float> window_;
  std::vector<std::complex<float>> work_;
  std::vector<double> power_;
  int frames_ = 0;
};

}  // namespace morsemid
