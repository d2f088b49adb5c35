/*
 * Makes test recordings of Morse code, with timing faults and noise by choice, and helps to judge
 * what a decoder reads from them. A text becomes a list of tones and silences in seconds, which is
 * rendered as a sine with shaped edges, and noise is added last. All randomness comes from a
 * generator seeded per call, so the same arguments repeat the same result. The remaining helpers
 * make random text, count reading errors and save samples as a WAV file.
 */
#include "support/morse_audio.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "convert/decode/sound/fourier_transform.h"
#include "convert/morse/morse_table.h"

namespace morsemid::testing {
namespace {

constexpr double kAmplitude = 0.5;
constexpr double kEdgeSeconds = 0.005;
constexpr double kNoiseBandHz = 500;

// Tones keyed as stretches of seconds: a tone or a silence each.
struct Piece {
  bool tone;
  double seconds;
};

// Draws one random value per piece, even with a jitter of 0, so changing the jitter does not shift
// the random numbers left for the noise.
std::vector<Piece> Pieces(std::string_view text, const KeyedSound& sound, std::mt19937& random) {
  std::vector<Piece> pieces;
  std::normal_distribution<double> spread(0, 1);
  // The length of a dot in seconds, from the PARIS standard: 20 words a minute gives 0.06.
  const double unit = 1.2 / sound.wpm;
  std::size_t signs = 0;
  for (const char c : text) signs += c != ' ';
  std::size_t sign = 0;
  const auto lay = [&](bool tone, double units) {
    // Runs from 0 at the first sign to 1 at the last. A lone sign takes the middle, where drift
    // has no effect. With a drift of 0.1, three signs are keyed at 0.9, 1 and 1.1 times the speed.
    const double progress = signs > 1 ? static_cast<double>(sign) / static_cast<double>(signs - 1) : 0.5;
    const double speed = 1 - sound.drift + 2 * sound.drift * progress;
    // Cutting the spread at three deviations bounds the error: a jitter of 0.1 changes a length by
    // at most 30 %, and any jitter below a third keeps lengths positive.
    const double off = std::clamp(spread(random), -3.0, 3.0) * sound.jitter;
    pieces.push_back({tone, units * unit / speed * (1 + off)});
  };
  bool first = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    // Gaps are laid before a sign, not after it, so blanks at either end add nothing and several
    // blanks in a row still make one gap of 7 units.
    if (!first) lay(false, i > 0 && text[i - 1] == ' ' ? 7 : 3);
    first = false;
    const std::string_view elements = MorseElementsFor(static_cast<unsigned char>(text[i]));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (e > 0) lay(false, 1);
      lay(true, elements[e] == '.' ? 1 : 3);
    }
    ++sign;
  }
  return pieces;
}

// The noise's standard deviation for a tone of kAmplitude at `snr_db` in
// 500 Hz: flat, its power spread over the whole band up to half the rate.
double NoiseSigma(const KeyedSound& sound) {
  // A sine's power is half its amplitude squared: 0.125 here, so 10 dB leaves 0.0125 for the noise
  // in the band. The caller must have checked that snr_db is set.
  const double in_band = kAmplitude * kAmplitude / 2 / std::pow(10.0, *sound.snr_db / 10);
  if (sound.noise == KeyedSound::Noise::kBandLimited) return std::sqrt(in_band);
  // Flat noise reaches up to half the rate, so it needs more power in all for the same share in
  // 500 Hz: at a rate of 8000, 4000 / 500 = 8 times as much.
  return std::sqrt(in_band * (sound.rate / 2.0) / kNoiseBandHz);
}

void AddNoise(std::vector<float>& samples, const KeyedSound& sound, std::mt19937& random) {
  // Leaving on empty samples also keeps the mean power below from dividing by zero.
  if (!sound.snr_db || samples.empty()) return;
  std::normal_distribution<double> gauss(0, 1);
  const double sigma = NoiseSigma(sound);
  if (sound.noise == KeyedSound::Noise::kFlat) {
    for (float& sample : samples) sample += static_cast<float>(sigma * gauss(random));
    return;
  }
  // White noise through a brick-wall filter of 500 Hz around the tone, in
  // one transform of the whole recording, then scaled to its power.
  std::size_t size = 1;
  while (size < samples.size()) size <<= 1;
  std::vector<std::complex<float>> spectrum(size);
  for (auto& value : spectrum) value = static_cast<float>(gauss(random));
  FourierTransform(spectrum);
  const double bin_hz = static_cast<double>(sound.rate) / static_cast<double>(size);
  for (std::size_t k = 0; k < size; ++k) {
    // Bins above the middle mirror those below it. Folding them makes the filter cut both halves
    // alike, which keeps the filtered noise real.
    const double hz = static_cast<double>(std::min(k, size - k)) * bin_hz;
    if (std::abs(hz - sound.tone_hz) > kNoiseBandHz / 2) spectrum[k] = 0;
  }
  // Conjugating and transforming again leads back to time, as an inverse would, up to a constant
  // factor. The scaling below removes that factor.
  for (auto& value : spectrum) value = std::conj(value);
  FourierTransform(spectrum);
  double power = 0;
  // Measured over the samples kept, not the padding, so the noise added has exactly the power
  // asked for.
  for (std::size_t i = 0; i < samples.size(); ++i) power += std::norm(spectrum[i].real());
  const double scale = sigma / std::sqrt(power / static_cast<double>(samples.size()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] += static_cast<float>(spectrum[i].real() * scale);
  }
}

}  // namespace

std::vector<float> KeyedAudio(std::string_view text, const KeyedSound& sound) {
  // One generator serves the timing first and then the noise; swapping the two would change every
  // recording that uses both.
  std::mt19937 random(sound.seed);
  const std::vector<Piece> pieces = Pieces(text, sound, random);
  // The lead of silence stands both before and after the keying.
  double total = 2 * sound.lead_seconds;
  for (const Piece& piece : pieces) total += piece.seconds;
  std::vector<float> samples(static_cast<std::size_t>(total * sound.rate) + 1, 0.0f);
  double at = sound.lead_seconds;
  const double step = 2 * std::numbers::pi * sound.tone_hz / sound.rate;
  for (const Piece& piece : pieces) {
    if (piece.tone) {
      const auto first = static_cast<std::size_t>(std::ceil(at * sound.rate));
      const auto last = static_cast<std::size_t>((at + piece.seconds) * sound.rate);
      for (std::size_t i = first; i < last && i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        // The distance to the nearer end of the tone, so that one formula shapes both rise and
        // fall.
        const double into = std::min(t - at, at + piece.seconds - t);
        const double edge = into >= kEdgeSeconds / 2 ? 1.0
                            : into <= -kEdgeSeconds / 2
                                ? 0.0
                                : 0.5 - 0.5 * std::cos(std::numbers::pi * (into / kEdgeSeconds + 0.5));
        // The phase counts from the start of the recording, not of the tone, so all tones are cut
        // from one unbroken sine.
        samples[i] = static_cast<float>(kAmplitude * edge * std::sin(step * static_cast<double>(i)));
      }
    }
    // Positions add up in seconds and are rounded only when drawn, so rounding does not build up
    // over a long text.
    at += piece.seconds;
  }
  AddNoise(samples, sound, random);
  return samples;
}

// The level is still set against a tone of kAmplitude, so it matches KeyedAudio's noise for the
// same sound. Without snr_db the result is silence.
std::vector<float> NoiseAlone(double seconds, const KeyedSound& sound) {
  std::mt19937 random(sound.seed);
  std::vector<float> samples(static_cast<std::size_t>(seconds * sound.rate), 0.0f);
  AddNoise(samples, sound, random);
  return samples;
}

std::string RandomGroups(int count, std::uint32_t seed) {
  constexpr std::string_view kSigns = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, kSigns.size() - 1);
  std::string text;
  for (int group = 0; group < count; ++group) {
    if (group > 0) text += ' ';
    for (int i = 0; i < 5; ++i) text += kSigns[pick(random)];
  }
  return text;
}

// Counts the fewest insertions, deletions and replacements, keeping one row of the table: "ABC"
// against "AC" gives 1.
int EditDistance(std::string_view expected, std::string_view got) {
  std::vector<int> row(got.size() + 1);
  for (std::size_t j = 0; j <= got.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= expected.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= got.size(); ++j) {
      // The old value is saved before it is overwritten, as it is the diagonal of the next column.
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (expected[i - 1] == got[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[got.size()];
}

// Returns void because the ASSERT macros need it; a caller goes on after a failure unless it
// checks for one.
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  // Writes byte by byte, lowest first, so the file does not depend on the machine's byte order.
  const auto put32 = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
  };
  const auto put16 = [&](std::uint16_t value) {
    std::fputc(value & 0xFF, file);
    std::fputc(value >> 8, file);
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::fputs("RIFF", file);
  // The size after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's head,
  // then the samples.
  put32(36 + bytes);
  std::fputs("WAVEfmt ", file);
  put32(16);
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate * 2));
  put16(2);
  put16(16);
  std::fputs("data", file);
  put32(bytes);
  for (const float sample : samples) {
    // Clamping first keeps loud noise from wrapping round: 1.3 becomes 32767.
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767);
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  // Closing flushes what is buffered, so a full disk can show here.
  ASSERT_EQ(std::fclose(file), 0) << path;
}

}  // namespace morsemid::testing
