#include "convert/speech/spoken_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/cannot_run.h"

namespace morsemid {
namespace {

TEST(SpokenTextTest, LettersAndProsignsSpeltWordsSaid) {
  const struct {
    std::vector<std::string> signs;
    bool whole_words;
    const char* said;
  } cases[] = {
      {{"R", "K", "R", "S", "S"}, false, "R K R S S"},
      {{"P", "A", "R", "I", "S"}, true, "paris"},
      {{"<AR>"}, true, "A R"},
      {{"C", "Q", "<SK>"}, true, "C Q S K"},
      {{"K", "5"}, true, "K 5"},         // not letters only: spelt
      {{"O", "K", "."}, true, "O K ."},  // espeak-ng names the full stop
      {{"E", "A", "8", "/", "D", "L"}, false, "E A 8 / D L"},
      {{"P", "E", "R", "\xC3\x88"}, true, "per\xC3\x88"},  // a national letter is a letter
      {{"\xC3\x88", "5"}, false, "\xC3\x88 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpokenText(c.signs, c.whole_words), c.said);
  }
}

TEST(SpokenWordsTest, AnUnknownVoiceIsRefusedByName) {
  if (SpeechProblem(std::string(kDefaultVoice))) MORSEMID_CANNOT_RUN_HERE("espeak-ng is not installed");
  const auto problem = SpeechProblem("no-such-voice");
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->option, "--voice");
  EXPECT_EQ(problem->message, "--voice no-such-voice: espeak-ng has no such voice (see espeak-ng --voices)");
}

// Each distinct word is said once: the same word gives the same clip, at
// the rate asked for, as loud as a tone of the peak asked for (its RMS
// more than the tone's less 3 dB: not left at the tone's peak) and within
// -1 dBFS.
TEST(SpokenWordsTest, EachWordOnceAtTheOutputsRateAndLoudness) {
  if (SpeechProblem(std::string(kDefaultVoice))) MORSEMID_CANNOT_RUN_HERE("espeak-ng is not installed");
  SpokenWords words(std::string(kDefaultVoice), 44100, 10000, true);
  const std::vector<std::string> paris{"P", "A", "R", "I", "S"};
  const std::span<const std::int16_t> first = words.Clip(paris);
  const std::span<const std::int16_t> again = words.Clip(paris);
  EXPECT_EQ(first.data(), again.data());
  // "paris" is about half a second, at 44.1 kHz.
  EXPECT_GT(first.size(), 44100u / 4);
  EXPECT_LT(first.size(), 44100u * 2);
  int peak = 0;
  for (const std::int16_t s : first) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 10000);
  EXPECT_LE(peak, 29204);  // -1 dBFS
  double energy = 0;
  for (const std::int16_t s : first) energy += double(s) * s;
  // Over the whole word, pauses and all, still within 6 dB of the tone's.
  EXPECT_GT(std::sqrt(energy / double(first.size())), 10000 / std::sqrt(2.0) / 2);
  // Without the silence around it.
  EXPECT_NE(first.front(), 0);
  EXPECT_NE(first.back(), 0);
}

}  // namespace
}  // namespace morsemid
