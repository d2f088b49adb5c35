// The spoken words against the audio they are in and against espeak-ng's
// own rendering of them: the speech after each word correlates with the
// espeak-ng command's, and the Morse keeps its samples between the speech.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "convert/convert_file.h"
#include "convert/outputs/output_table.h"
#include "convert/speech/spoken_words.h"
#include "convert/sound/tone_renderer.h"
#include "convert/sound/tone_shape.h"
#include "convert/timing/timing.h"
#include "support/audio_file.h"
#include "support/cannot_run.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class SpeechAudioTest : public testing::TempDirTest {
 protected:
  // `text` into `name` at 20 WPM, 16 kHz, with or without the speech.
  std::vector<std::int16_t> Convert(const std::string& text, const std::string& name, bool speak,
                                    int rate = kRate, int repeat = 1) {
    ConversionRequest request;
    request.origin = &TextOfWords();
    request.words = text;
    request.input_name = "--text";
    request.output_name = (dir() / name).string();
    request.output_named = true;
    request.format = HandlerNamed("wav");
    request.settings = DefaultSettings(*request.format);
    request.settings.sample_rate = rate;
    request.wpm = 20;
    if (speak) request.speech = SpeechRequest{};
    request.repeat = repeat;
    ConversionListener nobody;
    ConvertFile(request, nobody);
    return testing::ReadAudio(request.output_name).samples;
  }

  // espeak-ng's own rendering of `said`, resampled to kRate by ffmpeg.
  std::vector<std::int16_t> EspeakCommand(const std::string& said) {
    const std::string raw = (dir() / "espeak.wav").string();
    const std::string resampled = (dir() / "resampled.wav").string();
    const std::string command = "espeak-ng -v en --punct -w '" + raw + "' '" + said +
                                "' && ffmpeg -v error -y -i '" + raw + "' -ar " +
                                std::to_string(kRate) + " '" + resampled + "'";
    if (std::system(command.c_str()) != 0) return {};
    return testing::ReadAudio(resampled).samples;
  }

  static constexpr int kRate = 16000;
};

// The highest normalised cross-correlation of `clip` with `reference` at
// any lag where it lies wholly within it.
double BestCorrelation(const std::vector<std::int16_t>& clip,
                       const std::vector<std::int16_t>& reference) {
  double clip_energy = 0;
  for (const std::int16_t s : clip) clip_energy += double(s) * s;
  double best = 0;
  for (std::size_t lag = 0; lag + clip.size() <= reference.size(); ++lag) {
    double product = 0;
    double energy = 0;
    for (std::size_t i = 0; i < clip.size(); ++i) {
      product += double(clip[i]) * reference[lag + i];
      energy += double(reference[lag + i]) * reference[lag + i];
    }
    if (energy > 0) best = std::max(best, product / std::sqrt(clip_energy * energy));
  }
  return best;
}

TEST_F(SpeechAudioTest, EachWordIsSaidAfterItAndTheMorseKeepsItsSamples) {
  if (SpeechProblem(std::string(kDefaultVoice))) MORSEMID_CANNOT_RUN_HERE("espeak-ng is not installed");
  if (!testing::Installed("ffmpeg")) MORSEMID_CANNOT_RUN_HERE("ffmpeg is not installed");
  const std::vector<std::int16_t> plain = Convert("PARIS K5", "plain.wav", false);
  const std::vector<std::int16_t> spoken = Convert("PARIS K5", "spoken.wav", true);
  SpokenWords& words = SpokenWords::For(SpeechRequest{}, kRate, kTonePeak);
  const std::vector<std::int16_t> paris(words.Clip(std::vector<std::string>{"P", "A", "R", "I", "S"}).begin(),
                                        words.Clip(std::vector<std::string>{"P", "A", "R", "I", "S"}).end());
  const std::span<const std::int16_t> k5 = words.Clip(std::vector<std::string>{"K", "5"});

  // Where the speech goes, from the timeline: the opening gap, PARIS and
  // its word gap; at 20 WPM a unit is 60 ms, 960 samples.
  const Timing timing = StandardTiming(20);
  double units = 0;
  for (const Stretch stretch : testing::Keyed({".--.", ".-", ".-.", "..", "...", " "})) {
    units += timing.UnitsOf(stretch);
  }
  const auto unit = [](double count) { return static_cast<std::size_t>(count * 960); };
  const std::size_t speech_start = unit(units);
  const std::size_t word_gap = unit(timing.UnitsOf(Stretch::kWordGap));
  ASSERT_GE(spoken.size(), plain.size() + paris.size() + k5.size());
  // Each edge reaches half its length into the gaps around its tone: the
  // last fall before the speech ends that much into the word gap, the next
  // rise begins that much before its tone.
  const auto lead = static_cast<std::size_t>(EdgeFor(timing, kRate, kDefaultRiseMs).samples / 2);
  // The Morse before the speech as it was; a word gap's silence before it.
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + long(speech_start - lead), spoken.begin()));
  EXPECT_TRUE(std::all_of(spoken.begin() + long(speech_start - word_gap + lead) + 1,
                          spoken.begin() + long(speech_start), [](std::int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::equal(paris.begin(), paris.end(), spoken.begin() + long(speech_start)));
  // After it a word gap, then the rest of the Morse, every sample as it was.
  const std::size_t moved = paris.size() + word_gap;
  EXPECT_TRUE(std::all_of(spoken.begin() + long(speech_start + paris.size()),
                          spoken.begin() + long(speech_start + moved - lead),
                          [](std::int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::equal(plain.begin() + long(speech_start - lead), plain.end(),
                         spoken.begin() + long(speech_start + moved - lead)));
  // The last word after its closing gap made a word gap, then a word gap.
  const std::size_t last_speech =
      plain.size() + moved + word_gap - unit(timing.UnitsOf(Stretch::kLetterGap));
  ASSERT_EQ(spoken.size(), last_speech + k5.size() + word_gap);
  EXPECT_TRUE(std::equal(k5.begin(), k5.end(), spoken.begin() + long(last_speech)));

  // The speech is espeak-ng's own.
  EXPECT_GE(BestCorrelation(paris, EspeakCommand("P A R I S")), 0.9);
  EXPECT_GE(BestCorrelation({k5.begin(), k5.end()}, EspeakCommand("K 5")), 0.9);
}

// Repeated, a word is said once, after its first time: what the speech
// adds to the Morse keyed three times is what it adds to the words keyed
// once, but for the pause before the last answer.
TEST_F(SpeechAudioTest, ARepeatedWordIsSaidAfterItsFirstTimeOnly) {
  if (SpeechProblem(std::string(kDefaultVoice))) MORSEMID_CANNOT_RUN_HERE("espeak-ng is not installed");
  for (const char* text : {"PARIS", "K5 73"}) {
    SCOPED_TRACE(text);
    const std::vector<std::int16_t> plain = Convert(text, "plain.wav", false);
    const std::vector<std::int16_t> spoken = Convert(text, "spoken.wav", true);
    const std::vector<std::int16_t> plain3 = Convert(text, "plain3.wav", false, kRate, 3);
    const std::vector<std::int16_t> spoken3 = Convert(text, "spoken3.wav", true, kRate, 3);
    ASSERT_GT(plain3.size(), plain.size() * 2);
    const auto added = [](std::size_t more, std::size_t less) { return double(more) - double(less); };
    // Less the closing gap made a word gap for the last answer: the last
    // word keyed is now a repeat, not said.
    const Timing timing = StandardTiming(20);
    const double closing = (timing.SecondsOf(Stretch::kWordGap) - timing.SecondsOf(Stretch::kLetterGap)) * kRate;
    EXPECT_NEAR(added(spoken3.size(), plain3.size()), added(spoken.size(), plain.size()) - closing, 2.0);
  }
}

// The RMS of `samples` over their 10 ms frames within 30 dB of the
// loudest, the level a meter gives speech while it speaks; over a steady
// tone, the tone's.
double ActiveRms(std::span<const std::int16_t> samples, int rate) {
  const std::size_t frame = static_cast<std::size_t>(rate / 100);
  std::vector<double> energies;
  for (std::size_t at = 0; at + frame <= samples.size(); at += frame) {
    double energy = 0;
    for (std::size_t i = at; i < at + frame; ++i) energy += double(samples[i]) * samples[i];
    energies.push_back(energy / double(frame));
  }
  if (energies.empty()) return 0;
  const double loudest = *std::max_element(energies.begin(), energies.end());
  double sum = 0;
  int counted = 0;
  for (const double energy : energies) {
    if (energy >= loudest * 1e-3) {
      sum += energy;
      ++counted;
    }
  }
  return std::sqrt(sum / counted);
}

// The speech in the written file is as loud as the tone: over the spoken
// stretch within 3 dB of the tone's RMS over a mark, and no sample of the
// file past -1 dBFS; for spelt groups and said words, at several rates.
TEST_F(SpeechAudioTest, SpeechIsAsLoudAsTheToneAndNoPeakPassesMinusOneDbfs) {
  if (SpeechProblem(std::string(kDefaultVoice))) MORSEMID_CANNOT_RUN_HERE("espeak-ng is not installed");
  struct Case {
    const char* text;
    int rate;
  };
  for (const Case& c : {Case{"PARIS", 16000}, Case{"K5", 8000}, Case{"QRZ?", 22050},
                        Case{"73", 44100}, Case{"VVV", 48000}}) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.rate) + " Hz");
    const std::vector<std::int16_t> plain = Convert(c.text, "plain.wav", false, c.rate);
    const std::vector<std::int16_t> spoken = Convert(c.text, "spoken.wav", true, c.rate);
    // A one-word text: the speech is what the file has after the Morse's
    // length, past the closing gap made a word gap (its first part), up to
    // the final word gap.
    const Timing timing = StandardTiming(20);
    const auto samples = [&](double units) {
      return static_cast<std::size_t>(std::llround(units * timing.SecondsOf(Stretch::kDot) * c.rate));
    };
    const std::size_t word_gap = samples(timing.UnitsOf(Stretch::kWordGap));
    const std::size_t start = plain.size() + word_gap - samples(timing.UnitsOf(Stretch::kLetterGap));
    ASSERT_GT(spoken.size(), start + word_gap + std::size_t(c.rate / 10));
    const std::span<const std::int16_t> speech(spoken.data() + start, spoken.size() - start - word_gap);
    // The tone over a mark: the plain file's loudest frames are inside its
    // marks, a steady sine.
    const double tone = ActiveRms(plain, c.rate);
    const double said = ActiveRms(speech, c.rate);
    EXPECT_NEAR(20 * std::log10(said / tone), 0.0, 3.0);
    int peak = 0;
    for (const std::int16_t s : spoken) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(20 * std::log10(peak / 32767.0), -1.0);
  }
}

}  // namespace
}  // namespace morsemid
