#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid::testing {

/// How a test's Morse is keyed and heard: the speed, the tone, the rate,
/// the noise (its signal-to-noise ratio in 500 Hz, band-limited to 500 Hz
/// around the tone or flat across the whole band), the jitter (each mark's
/// and gap's length off by this share, normally distributed, at most three
/// times it), and the drift (the speed going from 1 - drift to 1 + drift
/// times its own, evenly, from the first sign to the last).
struct KeyedSound {
  enum class Noise { kBandLimited, kFlat };
  int wpm = 20;
  double tone_hz = 700;
  int rate = 8000;
  std::optional<double> snr_db;
  Noise noise = Noise::kBandLimited;
  double jitter = 0;
  double drift = 0;
  double lead_seconds = 0.5;  // the silence before the first sign and after the last
  std::uint32_t seed = 1;
};

/// The samples of `text` (capitals, digits, signs of the Morse table and
/// blanks between words) keyed as `sound` says, the tones at half full
/// scale with edges of 5 ms.
std::vector<float> KeyedAudio(std::string_view text, const KeyedSound& sound);

/// `seconds` of the noise alone that `sound` would add to a signal.
std::vector<float> NoiseAlone(double seconds, const KeyedSound& sound);

/// `count` groups of five random characters of A to Z and 0 to 9, a blank
/// between groups.
std::string RandomGroups(int count, std::uint32_t seed);

/// The fewest characters to put in, take out or change to turn `got` into
/// `expected`.
int EditDistance(std::string_view expected, std::string_view got);

/// The samples as a 16-bit mono WAV file at `path`.
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace morsemid::testing
