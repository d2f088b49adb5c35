#include "convert/outputs/play/sign_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace morsemid {
namespace {

using Clock = SignPlayer::Clock;
using std::chrono::milliseconds;

// A sound server in a test's own time: it plays at the sample rate from
// its first sample on, through a sink that holds `device` samples more
// than its buffer, and a write waits (the clock moves on) while the buffer
// holds `room` samples already. It keeps what it played, in order, to find
// the tones' ends in.
class TimedSink : public SoundSink {
 public:
  TimedSink(int rate, std::int64_t device, std::int64_t room) : rate_(rate), device_(device), room_(room) {}

  void Write(std::span<const std::int16_t> samples) override {
    while (Buffered() + static_cast<std::int64_t>(samples.size()) > room_) Advance(milliseconds(1));
    written_.insert(written_.end(), samples.begin(), samples.end());
  }
  std::int64_t LatencySamples() override { return Buffered() + std::min<std::int64_t>(device_, Played()); }
  void Flush() override {
    written_.resize(static_cast<std::size_t>(Played()));
  }
  void Drain() override {}

  Clock::time_point now() const { return now_; }
  void Advance(Clock::duration by) { now_ += by; }
  // When sample `at` of what was written is heard.
  Clock::time_point HeardAt(std::int64_t at) const {
    return start_ + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(static_cast<double>(at + device_) / rate_));
  }
  // The end of the last tone written: its last loud sample, and one.
  std::int64_t LastToneEnd() const {
    for (std::size_t i = written_.size(); i > 0; --i) {
      if (std::abs(written_[i - 1]) > 1000) return static_cast<std::int64_t>(i);
    }
    return 0;
  }

 private:
  // Samples taken from the buffer by now (the device holds `device_` of
  // them before they are heard).
  std::int64_t Played() const {
    const auto taken = static_cast<std::int64_t>(std::chrono::duration<double>(now_ - start_).count() * rate_);
    return std::min<std::int64_t>(taken, static_cast<std::int64_t>(written_.size()));
  }
  std::int64_t Buffered() const { return static_cast<std::int64_t>(written_.size()) - Played(); }

  int rate_;
  std::int64_t device_;
  std::int64_t room_;
  Clock::time_point start_{};
  Clock::time_point now_{};
  std::vector<std::int16_t> written_;
};

AudioSettings Settings() {
  AudioSettings settings;
  settings.sample_rate = 8000;
  settings.rise_ms = 0;  // hard edges: the last loud sample is the keyed end
  return settings;
}

// Fed as the drill feeds it: the clock moves on while the caller waits.
void FeedFor(SignPlayer& player, TimedSink& sink, milliseconds how_long) {
  const Clock::time_point until = sink.now() + how_long;
  while (sink.now() < until) {
    const milliseconds wait = player.Feed();
    sink.Advance(std::max(wait, milliseconds(1)));
  }
}

// Whatever the latency of the server, the end is told at the moment the
// server makes it heard, within a millisecond.
TEST(SignPlayerTest, EndHeardFollowsTheServersLatency) {
  const struct {
    std::int64_t device;  // samples the device holds
    std::int64_t room;    // samples the buffer holds
  } servers[] = {{0, 400}, {160, 400}, {800, 1600}, {2000, 4000}};
  for (const auto& server : servers) {
    SCOPED_TRACE(server.device);
    TimedSink sink(8000, server.device, server.room);
    SignPlayer player(Settings(), sink, [&sink] { return sink.now(); });
    for (const char* sign : {"E", "Q", "5"}) {
      player.Play(sign, 20, Alphabet::kStandard);
      EXPECT_FALSE(player.EndHeard().has_value());
      FeedFor(player, sink, milliseconds(2000));
      ASSERT_TRUE(player.EndHeard().has_value()) << sign;
      EXPECT_TRUE(player.EndPassed());
      const auto told = *player.EndHeard();
      const auto heard = sink.HeardAt(sink.LastToneEnd());
      EXPECT_LE(std::abs(std::chrono::duration<double, std::milli>(told - heard).count()), 1.0) << sign;
    }
  }
}

// The rendered sign: the letter gap, its elements, the letter gap; its end
// where its last element ends.
TEST(SignPlayerTest, RenderedSignEndsWithItsLastElement) {
  const AudioSettings settings = Settings();
  // 20 WPM: a unit of 60 ms, 480 samples at 8 kHz.
  const struct {
    const char* sign;
    int units;  // before the end: the gap before it and the sign
  } cases[] = {{"E", 3 + 1}, {"T", 3 + 3}, {"A", 3 + 5}, {"0", 3 + 19}};
  for (const auto& c : cases) {
    const SignPlayer::Rendered rendered = SignPlayer::Render(settings, c.sign, 20, Alphabet::kStandard);
    EXPECT_EQ(rendered.end, c.units * 480) << c.sign;
    EXPECT_EQ(static_cast<std::int64_t>(rendered.samples.size()), rendered.end + 3 * 480) << c.sign;
    EXPECT_NE(rendered.samples[static_cast<std::size_t>(rendered.end) - 1], 0) << c.sign;
  }
}

// A sign played over one still sounding drops the rest of it at once, and
// the new sign's end is its own.
TEST(SignPlayerTest, NextSignCutsTheLastShort) {
  TimedSink sink(8000, 160, 400);
  SignPlayer player(Settings(), sink, [&sink] { return sink.now(); });
  player.Play("0", 20, Alphabet::kStandard);  // 1.3 s of sound
  FeedFor(player, sink, milliseconds(300));
  player.Play("E", 20, Alphabet::kStandard);
  FeedFor(player, sink, milliseconds(600));
  ASSERT_TRUE(player.EndPassed());
  const auto told = *player.EndHeard();
  EXPECT_LE(std::abs(std::chrono::duration<double, std::milli>(told - sink.HeardAt(sink.LastToneEnd())).count()), 1.0);
}

}  // namespace
}  // namespace morsemid
