#include "convert/outputs/play/play_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/timing/keying_speed.h"
#include "convert/morse/morse_keying.h"
#include "convert/outputs/audio/wav_writer.h"
#include "convert/sound/sample_counter.h"
#include "convert/files/byte_sink.h"

#include <algorithm>
#include <cstring>

namespace morsemid {
namespace {

constexpr int kRate = 16000;
constexpr std::int64_t kPiece = kRate * PlayWriter::kPieceMilliseconds / 1000;

// A sound stream that plays nothing: it keeps what it was given and says
// that the last `latency` samples of it are not heard yet.
class FakeSound : public SoundSink {
 public:
  explicit FakeSound(std::int64_t latency) : latency_(latency) {}
  void Write(std::span<const std::int16_t> samples) override {
    written.insert(written.end(), samples.begin(), samples.end());
    ++writes;
  }
  std::int64_t LatencySamples() override {
    return std::min<std::int64_t>(latency_, static_cast<std::int64_t>(written.size()) - drained);
  }
  void Flush() override { ++flushes; }
  void Drain() override { drained = static_cast<std::int64_t>(written.size()); }
  std::int64_t heard() { return static_cast<std::int64_t>(written.size()) - LatencySamples(); }

  std::vector<std::int16_t> written;
  int writes = 0;
  int flushes = 0;
  std::int64_t drained = 0;

 private:
  std::int64_t latency_;
};

// Each sign the player tells, with the sound heard at that moment.
class HeardSigns : public ConversionListener {
 public:
  explicit HeardSigns(FakeSound& sound) : sound_(sound) {}
  void Keyed(std::string_view sign) override { told.push_back({std::string(sign), sound_.heard()}); }
  struct Told {
    std::string sign;
    std::int64_t heard;
  };
  std::vector<Told> told;

 private:
  FakeSound& sound_;
};

// The keyer's signs go to the player, which tells them as they sound.
class ToThePlayer : public ConversionListener {
 public:
  explicit ToThePlayer(PlayWriter& player) : player_(player) {}
  void Keyed(std::string_view sign) override { player_.Keyed(sign); }

 private:
  PlayWriter& player_;
};

AudioSettings Settings() {
  AudioSettings settings;
  settings.sample_rate = kRate;
  return settings;
}

// The samples at which tones begin: a sample that sounds after one that
// does not (a tone's raised-cosine edge starts above 0).
std::vector<std::int64_t> Onsets(const std::vector<std::int16_t>& samples) {
  // A sine crosses 0 inside a tone too: only a sound after a run of
  // silence longer than a few of its samples begins a tone.
  constexpr std::size_t kSilence = 8;
  std::vector<std::int64_t> onsets;
  std::size_t silent = kSilence;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      ++silent;
      continue;
    }
    if (silent >= kSilence) onsets.push_back(static_cast<std::int64_t>(i));
    silent = 0;
  }
  return onsets;
}

std::int64_t TonesBegunBefore(const std::vector<std::int64_t>& onsets, std::int64_t sample) {
  return std::count_if(onsets.begin(), onsets.end(), [&](std::int64_t at) { return at < sample; });
}

struct Played {
  std::vector<std::int16_t> samples;
  std::vector<HeardSigns::Told> told;
  int flushes = 0;
  std::int64_t drained = 0;
};

Played Play(const std::string& text, std::int64_t latency, int wpm = 20,
            const SpeedCurve* curve = nullptr) {
  FakeSound sound(latency);
  HeardSigns heard(sound);
  const Timing timing = curve != nullptr ? curve->timing() : TimingFor({wpm, std::nullopt, 0});
  PlayWriter player(timing, Settings(), sound);
  player.Hear(heard);
  ToThePlayer to_player(player);
  Keyer keyer(player, to_player, curve);
  KeySigns(text, Alphabet::kStandard, keyer);
  keyer.Finish();
  player.Finish();
  return {sound.written, heard.told, sound.flushes, sound.drained};
}

// Each sign is told once its first tone is heard (never before), and
// within one piece of it, whatever the stream's latency (none, a sample,
// 50 and 100 ms, more than the gap after the last sign).
// So along a speed ramp (from 20 to 40 WPM), each sign at its own speed.
TEST(PlayWriterTest, EachSignIsToldAsItsFirstToneSounds) {
  const std::vector<int> elements{4, 2, 3, 2, 3, 0, 4, 2, 3, 2, 3};  // PARIS PARIS
  ConversionListener nobody;
  const SpeedCurve ramp = SpeedCurve::Surveyed(
      TimingFor({20, std::nullopt, 0}), {40, 0, 0},
      [&](TimelineWriter& into, const SpeedCurve* along) {
        KeyText("PARIS PARIS", into, nobody, Alphabet::kStandard, along);
      });
  for (const auto& [latency, curve] :
       {std::pair<std::int64_t, const SpeedCurve*>{0, nullptr}, {1, nullptr}, {800, nullptr},
        {1600, nullptr}, {5000, nullptr}, {0, &ramp}, {800, &ramp}, {5000, &ramp}}) {
    SCOPED_TRACE(std::to_string(latency) + (curve != nullptr ? ", ramped" : ""));
    const Played played = Play("PARIS PARIS", latency, 20, curve);
    const std::vector<std::int64_t> onsets = Onsets(played.samples);
    ASSERT_EQ(onsets.size(), 28u);
    ASSERT_EQ(played.told.size(), elements.size());
    int before = 0;
    for (std::size_t k = 0; k < played.told.size(); ++k) {
      const auto& [sign, heard] = played.told[k];
      SCOPED_TRACE(sign);
      EXPECT_EQ(sign, std::string("PARIS PARIS").substr(k, 1));
      if (elements[k] == 0) continue;  // the blank: told as its gap begins
      // A tone's first sample is 0 (a sine from phase 0): it sounds from
      // its second.
      EXPECT_EQ(TonesBegunBefore(onsets, heard + 1), before + 1) << "told before it sounded";
      EXPECT_EQ(TonesBegunBefore(onsets, heard - kPiece), before) << "told late";
      before += elements[k];
    }
  }
}

std::size_t FirstSound(const std::vector<std::int16_t>& samples) {
  return static_cast<std::size_t>(
      std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) - samples.begin());
}

// What is played is what the WAV file of the same timeline holds, sample
// for sample (then only silence, while the last signs sound), but for the
// silence it opens with, of which only the stream's priming is played: the
// first tone sounds that soon. All of it is heard before the player is
// done.
TEST(PlayWriterTest, PlaysTheSamplesOfTheWavFileAndDrainsThem) {
  const std::string text = "CQ DE IW0ABC";
  const Played played = Play(text, 800, 25);
  const Timing timing = TimingFor({25, std::nullopt, 0});
  ConversionListener nobody;
  SampleCounter counter(timing, kRate);
  KeyText(text, counter, nobody);
  MemorySink file;
  WavWriter wav(file, timing, Settings(), counter.samples());
  KeyText(text, wav, nobody);
  wav.Finish();

  const auto samples = static_cast<std::size_t>(counter.samples());
  std::vector<std::int16_t> in_file(samples);
  ASSERT_GE(file.bytes().size(), 44 + 2 * samples);
  std::memcpy(in_file.data(), file.bytes().data() + 44, 2 * samples);  // little-endian here
  // The first tone's rise right after the priming.
  const std::size_t priming = kRate * PlayWriter::kPrimeMilliseconds / 1000;
  ASSERT_EQ(FirstSound(played.samples), priming);
  ASSERT_GT(FirstSound(in_file), priming);  // 144 ms of letter gap at 25 WPM
  const std::size_t passed_over = FirstSound(in_file) - FirstSound(played.samples);
  const std::size_t heard = samples - passed_over;
  ASSERT_GE(played.samples.size(), heard);
  EXPECT_TRUE(std::equal(in_file.begin() + static_cast<std::ptrdiff_t>(passed_over), in_file.end(),
                         played.samples.begin()));
  EXPECT_TRUE(std::all_of(played.samples.begin() + static_cast<std::ptrdiff_t>(heard),
                          played.samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(played.drained, static_cast<std::int64_t>(played.samples.size()));
  EXPECT_EQ(played.flushes, 0);
}

}  // namespace
}  // namespace morsemid
