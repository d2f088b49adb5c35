// The sound decoder on a live stream: fed a fragment at a time, as the
// sound server's recording comes, with silence or noise before the keying.
#include "convert/decode/sound/sound_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "convert/decode/elements/element_decoder.h"
#include "convert/decode/elements/received_text.h"
#include "support/morse_audio.h"

namespace morsemid {
namespace {

using testing::KeyedSound;

// What a live decoder has shown after each stretch of `samples`, fed in
// fragments of 10 ms with time passing told after each.
struct Live {
  explicit Live(int rate)
      : elements(received.Listener()),
        sound(rate, std::nullopt, elements, [this] { return elements.unit(); }, true),
        fragment(static_cast<std::size_t>(rate / 100)) {}

  void Feed(const std::vector<float>& samples) {
    for (std::size_t at = 0; at < samples.size(); at += fragment) {
      const auto piece = std::span<const float>(samples).subspan(at, std::min(fragment, samples.size() - at));
      sound.Feed(piece);
      elements.Settle(sound.seconds());
    }
  }

  ReceivedText received;
  ElementDecoder elements;
  SoundDecoder sound;
  std::size_t fragment;
};

TEST(SoundDecoderLiveTest, WaitsForTheToneThroughSilenceAndNoiseAndShowsTheTextBeforeTheEnd) {
  struct Case {
    const char* name;
    std::optional<double> snr_db;
  };
  for (const Case& c : {Case{"silence first", std::nullopt}, Case{"noise first", 10.0}}) {
    KeyedSound sound;
    sound.snr_db = c.snr_db;
    sound.lead_seconds = 0.5;
    const std::string text = "CQ CQ DE IW0ABC TEST";
    // Twenty seconds of nothing keyed: longer than the first guess holds.
    std::vector<float> before = c.snr_db ? testing::NoiseAlone(20, sound)
                                         : std::vector<float>(static_cast<std::size_t>(20 * sound.rate), 0.0f);
    Live live(sound.rate);
    live.Feed(before);
    EXPECT_EQ(live.received.text(), "") << c.name;
    live.Feed(testing::KeyedAudio(text, sound));
    // Two seconds after the last sign, its text is shown without the end
    // of the stream.
    live.Feed(c.snr_db ? testing::NoiseAlone(2, sound)
                       : std::vector<float>(static_cast<std::size_t>(2 * sound.rate), 0.0f));
    EXPECT_EQ(live.received.text(), text) << c.name;
    ASSERT_TRUE(live.sound.pitch()) << c.name;
    EXPECT_NEAR(*live.sound.pitch(), sound.tone_hz, 5) << c.name;
    live.sound.Finish();
    EXPECT_EQ(live.received.text(), text) << c.name;
  }
}

TEST(SoundDecoderLiveTest, AMinuteOfNoiseAloneStartsNothing) {
  for (const auto noise : {KeyedSound::Noise::kBandLimited, KeyedSound::Noise::kFlat}) {
    KeyedSound sound;
    sound.snr_db = 0;
    sound.noise = noise;
    Live live(sound.rate);
    live.Feed(testing::NoiseAlone(60, sound));
    live.sound.Finish();
    EXPECT_FALSE(live.sound.pitch());
    EXPECT_EQ(live.received.text(), "");
  }
}

}  // namespace
}  // namespace morsemid
