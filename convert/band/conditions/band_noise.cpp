#include "convert/band/conditions/band_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "convert/band/band_random.h"
#include "convert/band/receiver_filter.h"

namespace morsemid {
namespace {

// Power of ten of the poles of the pink filter per decade: three keep its
// slope within a few tenths of a decibel of 3 dB an octave.
constexpr double kPolesPerDecade = 3;
constexpr double kLowestPoleHz = 10;
// The measured band of the signal-to-noise ratio, either side of the tone.
constexpr double kSnrHalfBandHz = 250;

// The integral of `gain` squared from `low` to `high` hertz.
template <typename Gain>
double PowerBetween(double low, double high, Gain gain) {
  constexpr double kStep = 0.5;
  double sum = 0;
  for (double hz = low + kStep / 2; hz < high; hz += kStep) {
    const double g = gain(hz);
    sum += g * g * kStep;
  }
  return sum;
}

}  // namespace

BandNoise::BandNoise(const BandContext& context, double snr_db, NoiseColour colour)
    : context_(context), colour_(colour) {
  const double rate = context.sample_rate;
  if (colour == NoiseColour::kPink) {
    const double ratio = std::pow(10.0, 1 / kPolesPerDecade);
    for (double hz = kLowestPoleHz; hz < 0.45 * rate; hz *= ratio) {
      Section section;
      section.pole = std::exp(-2 * std::numbers::pi * hz / rate);
      section.zero = std::exp(-2 * std::numbers::pi * hz * std::sqrt(ratio) / rate);
      pink_.push_back(section);
    }
    pink_scale_ = 1;
    pink_scale_ = 1 / ColourGain(context.tone_hz);
  }
  // White noise of unit variance spreads its power evenly up to half the
  // rate: 2 / rate of it in each hertz, then shaped by the colour and the
  // receiver's filter.
  const auto heard = [this](double hz) { return ColourGain(hz) * context_.filter->Gain(hz); };
  const double in_band =
      2 / rate *
      PowerBetween(std::max(context.tone_hz - kSnrHalfBandHz, 0.0),
                   std::min(context.tone_hz + kSnrHalfBandHz, rate / 2), heard);
  const double tone_power = context.tone_amplitude * context.tone_amplitude / 2;
  level_ = std::sqrt(tone_power / std::pow(10.0, snr_db / 10) / in_band);
  filtered_rms_ = level_ * std::sqrt(2 / rate * PowerBetween(0, rate / 2, heard));
}

double BandNoise::ColourGain(double hz) const {
  if (colour_ == NoiseColour::kWhite) return 1;
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * hz / context_.sample_rate);
  std::complex<double> gain = pink_scale_;
  for (const Section& s : pink_) gain *= (1.0 - s.zero * z1) / (1.0 - s.pole * z1);
  return std::abs(gain);
}

void BandNoise::Process(std::span<float> samples, std::int64_t first) {
  if (first != next_) {
    for (Section& s : pink_) s.in = s.out = 0;
  }
  next_ = first + static_cast<std::int64_t>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Two uniform numbers from one draw: their sum less 1 has a variance
    // of 1/6, and the receiver's filter makes any white noise Gaussian.
    const std::uint64_t bits =
        BandHash(context_.seed, kNoiseStream, static_cast<std::uint64_t>(first) + i);
    const double sum = (static_cast<double>(bits >> 32) + static_cast<double>(bits & 0xFFFFFFFFu)) *
                       0x1.0p-32;
    double x = (sum - 1) * std::sqrt(6.0);
    for (Section& s : pink_) {
      const double y = s.pole * s.out + x - s.zero * s.in;
      s.in = x;
      s.out = y;
      x = y;
    }
    samples[i] += static_cast<float>(x * pink_scale_ * level_);
  }
}

}  // namespace morsemid
