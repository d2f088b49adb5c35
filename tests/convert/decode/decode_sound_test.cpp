/*
 * Keys known text into synthetic audio, decodes it with DecodeSound and compares the result with
 * what was keyed. The noisy cases allow a share of wrong characters, while the clean ones demand
 * the exact text and also check the pitch or the lengths of marks and gaps. Other tests feed noise
 * alone, two stations at once, and very short, silent or empty recordings. Each decode gets a
 * freshly built SampleVector, and its sample rate comes from the same KeyedSound that shaped the
 * audio, so speed and pitch stay in true seconds and hertz.
 */
#include "convert/decode/decode_sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/morse_audio.h"
#include "support/sample_vector.h"

namespace morsemid {
namespace {

using testing::KeyedSound;

// Passes no pitch, so the decoder has to find the tone by itself; the noisy cases therefore test
// the search for the pitch as well as the reading.
std::string Heard(const std::string& text, const KeyedSound& sound) {
  testing::SampleVector source(testing::KeyedAudio(text, sound), sound.rate);
  return DecodeSound(source, std::nullopt).text;
}

// Edits needed to turn one text into the other, divided by the length of the keyed text. Two edits
// in 400 characters give 0.005. Invented characters count too, so the rate can pass 1, and the
// text must not be empty because its length is the divisor.
double ErrorRate(const std::string& text, const KeyedSound& sound) {
  const std::string heard = Heard(text, sound);
  return static_cast<double>(testing::EditDistance(text, heard)) / static_cast<double>(text.size());
}

struct NoisyCase {
  const char* name;
  int wpm;
  double snr_db;
  KeyedSound::Noise noise;
  double jitter;
  double drift;
  double most;  // the share of characters that may be wrong
};

class NoisyGroupsTest : public ::testing::TestWithParam<NoisyCase> {};

// The limit applies to the worse of the two seeds, not to their mean, so one good run cannot hide
// a bad one. The rate of each run is printed even when the test passes, which shows how much room
// is left under the limit.
TEST_P(NoisyGroupsTest, ReadsGroupsWithFewErrors) {
  const NoisyCase& c = GetParam();
  double worst = 0;
  // Each seed picks both the random groups and the sound's own randomness, so a failing run can be
  // repeated exactly.
  for (std::uint32_t seed : {11u, 12u}) {
    KeyedSound sound;
    sound.wpm = c.wpm;
    sound.snr_db = c.snr_db;
    sound.noise = c.noise;
    sound.jitter = c.jitter;
    sound.drift = c.drift;
    sound.seed = seed;
    const std::string text = testing::RandomGroups(60, seed);
    const double rate = ErrorRate(text, sound);
    std::printf("%s seed %u: %.2f %% wrong\n", c.name, seed, 100 * rate);
    worst = std::max(worst, rate);
  }
  EXPECT_LE(worst, c.most) << c.name;
}

constexpr auto kBand = KeyedSound::Noise::kBandLimited;
constexpr auto kFlat = KeyedSound::Noise::kFlat;

// The limit loosens as the noise grows: 0.005 at 10 dB, 0.01 at 5 dB and 0.03 at 0 dB, the last
// being three wrong characters in a hundred. The names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, NoisyGroupsTest,
    ::testing::Values(NoisyCase{"band_12wpm_10db", 12, 10, kBand, 0.1, 0.2, 0.005},
                      NoisyCase{"band_20wpm_10db", 20, 10, kBand, 0.1, 0.2, 0.005},
                      NoisyCase{"band_30wpm_10db", 30, 10, kBand, 0.1, 0.2, 0.005},
                      NoisyCase{"flat_12wpm_10db", 12, 10, kFlat, 0.1, 0.2, 0.005},
                      NoisyCase{"flat_20wpm_10db", 20, 10, kFlat, 0.1, 0.2, 0.005},
                      NoisyCase{"flat_30wpm_10db", 30, 10, kFlat, 0.1, 0.2, 0.005},
                      NoisyCase{"band_12wpm_5db", 12, 5, kBand, 0.1, 0.2, 0.01},
                      NoisyCase{"band_20wpm_5db", 20, 5, kBand, 0.1, 0.2, 0.01},
                      NoisyCase{"band_30wpm_5db", 30, 5, kBand, 0.1, 0.2, 0.01},
                      NoisyCase{"flat_12wpm_5db", 12, 5, kFlat, 0.1, 0.2, 0.01},
                      NoisyCase{"flat_20wpm_5db", 20, 5, kFlat, 0.1, 0.2, 0.01},
                      NoisyCase{"flat_30wpm_5db", 30, 5, kFlat, 0.1, 0.2, 0.01},
                      NoisyCase{"band_20wpm_0db", 20, 0, kBand, 0, 0, 0.03},
                      NoisyCase{"flat_20wpm_0db", 20, 0, kFlat, 0, 0, 0.03},
                      NoisyCase{"band_20wpm_0db_jittered", 20, 0, kBand, 0.1, 0.2, 0.03},
                      NoisyCase{"flat_20wpm_0db_jittered", 20, 0, kFlat, 0.1, 0.2, 0.03}),
    [](const ::testing::TestParamInfo<NoisyCase>& row) { return std::string(row.param.name); });

TEST(DecodeSoundTest, AMinuteOfNoiseAloneGivesAtMostTwoCharacters) {
  for (const auto noise : {kBand, kFlat}) {
    for (const double snr_db : {10.0, 0.0}) {
      KeyedSound sound;
      sound.noise = noise;
      sound.snr_db = snr_db;
      sound.seed = 5;
      testing::SampleVector source(testing::NoiseAlone(60, sound), sound.rate);
      const std::string heard = DecodeSound(source, std::nullopt).text;
      std::size_t characters = 0;
      // The comparison adds 0 or 1; blanks are left out, so word gaps found in the noise do not
      // count against the limit.
      for (const char c : heard) characters += c != ' ';
      EXPECT_LE(characters, 2u) << (noise == kBand ? "band" : "flat") << " noise at " << snr_db
                                << " dB gives '" << heard << "'";
    }
  }
}

struct CleanCase {
  int wpm;
  double tone_hz;
  int rate;
  const char* text;
};

class CleanSoundTest : public ::testing::TestWithParam<CleanCase> {};

// From the slowest speed to the fastest, the lowest pitch to the highest,
// the recording read without a speed or pitch given.
TEST_P(CleanSoundTest, ReadsTheTextAtAnySpeedAndPitch) {
  const CleanCase& c = GetParam();
  KeyedSound sound;
  sound.wpm = c.wpm;
  sound.tone_hz = c.tone_hz;
  sound.rate = c.rate;
  testing::SampleVector source(testing::KeyedAudio(c.text, sound), sound.rate);
  const HeardMorse heard = DecodeSound(source, std::nullopt);
  EXPECT_EQ(heard.text, c.text) << c.wpm << " WPM at " << c.tone_hz << " Hz";
  // Stops here when no pitch was found, since reading an empty optional on the next line would be
  // undefined.
  ASSERT_TRUE(heard.pitch_hz.has_value());
  EXPECT_NEAR(*heard.pitch_hz, c.tone_hz, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CleanSoundTest,
                         ::testing::Values(CleanCase{2, 300, 8000, "TEN"}, CleanCase{5, 200, 8000, "VVV 73"},
                                           CleanCase{40, 2000, 44100, "QUICK BROWN FOX 1234"},
                                           CleanCase{60, 1000, 48000, "THE QUICK BROWN FOX JUMPS OVER 567890"},
                                           CleanCase{25, 160, 16000, "LOW PITCH"},
                                           CleanCase{25, 2080, 16000, "HIGH PITCH"}));

// The marks and gaps of a clean recording come out as long as they were
// keyed, so that the sending coach measures a recorded fist, not the
// detector: dots and element gaps one unit, dashes three, at slow and fast
// speeds and with a faint hiss.
TEST(DecodeSoundTest, MarksAndGapsKeepTheirLengths) {
  for (const int wpm : {12, 20, 35}) {
    for (const std::optional<double> snr_db : {std::optional<double>(), std::optional<double>(20.0)}) {
      KeyedSound sound;
      sound.wpm = wpm;
      sound.snr_db = snr_db;
      testing::SampleVector source(testing::KeyedAudio("PARIS CQ TEST 73 MORSE", sound), sound.rate);
      const HeardMorse heard = DecodeSound(source, std::nullopt);
      // The lengths mean something only if every sign was read correctly, so a misreading ends the
      // test before they are averaged.
      ASSERT_EQ(heard.text, "PARIS CQ TEST 73 MORSE");
      // Seconds in one unit: 0.1 at 12 WPM, 0.06 at 20 and about 0.034 at 35. Dividing by it lets
      // one set of tolerances serve all speeds; at 35 WPM, 0.07 of a unit is only about 2.4 ms.
      const double unit = 1.2 / wpm;
      std::vector<double> dots, dashes, gaps;
      for (const JudgedStretch& stretch : heard.judged) {
        if (stretch.kind == JudgedStretch::Kind::kDot) dots.push_back(stretch.seconds / unit);
        if (stretch.kind == JudgedStretch::Kind::kDash) dashes.push_back(stretch.seconds / unit);
        if (stretch.kind == JudgedStretch::Kind::kElementGap) gaps.push_back(stretch.seconds / unit);
      }
      // An empty list gives 0, which lies outside every tolerance below, so a kind of stretch that
      // is missing altogether fails instead of passing unnoticed.
      const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (const double value : values) sum += value;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
      };
      const std::string where = std::to_string(wpm) + " WPM" + (snr_db ? ", hiss" : "");
      EXPECT_NEAR(mean(dots), 1.0, 0.07) << where;
      EXPECT_NEAR(mean(dashes), 3.0, 0.1) << where;
      EXPECT_NEAR(mean(gaps), 1.0, 0.07) << where;
    }
  }
}

// Two stations: the louder one is heard; --tone turns to the other.
TEST(DecodeSoundTest, ToneGivenNarrowsTheSearch) {
  KeyedSound loud;
  loud.tone_hz = 1500;
  loud.wpm = 20;
  // Copied from the loud station so that both share one sample rate, which adding them sample by
  // sample depends on.
  KeyedSound weak = loud;
  weak.tone_hz = 600;
  weak.wpm = 25;
  std::vector<float> mixed = testing::KeyedAudio("LOUD STATION LOUD", loud);
  const std::vector<float> other = testing::KeyedAudio("WEAK ONE HERE TOO", weak);
  // Grows to the longer of the two, filled up with zeros, so the loop below stays within bounds
  // and neither station is cut off.
  mixed.resize(std::max(mixed.size(), other.size()));
  // At 0.3 of its amplitude the second station is about 10 dB down.
  for (std::size_t i = 0; i < other.size(); ++i) mixed[i] = mixed[i] + 0.3f * other[i];
  testing::SampleVector first(mixed, loud.rate);
  EXPECT_EQ(DecodeSound(first, std::nullopt).text, "LOUD STATION LOUD");
  // A new source over the same samples, so this decode starts at the beginning whatever the first
  // one consumed.
  testing::SampleVector second(mixed, loud.rate);
  EXPECT_EQ(DecodeSound(second, 600.0).text, "WEAK ONE HERE TOO");
}

// A recording shorter than the seconds held at the start, and one of
// silence.
TEST(DecodeSoundTest, ShortAndSilentRecordings) {
  KeyedSound sound;
  sound.lead_seconds = 0.05;
  testing::SampleVector shortest(testing::KeyedAudio("EE", sound), sound.rate);
  EXPECT_EQ(DecodeSound(shortest, std::nullopt).text, "EE");
  testing::SampleVector silence(std::vector<float>(80000, 0.0f), sound.rate);
  EXPECT_EQ(DecodeSound(silence, std::nullopt).text, "");
  // Not even one sample: the decoder must come to an end with empty text rather than count on a
  // first block of sound.
  testing::SampleVector empty(std::vector<float>{}, sound.rate);
  EXPECT_EQ(DecodeSound(empty, std::nullopt).text, "");
}

}  // namespace
}  // namespace morsemid
