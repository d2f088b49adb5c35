#include "convert/outputs/play/sign_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/timed_sink.h"

namespace morsemid {
namespace {

using Clock = SignPlayer::Clock;
using std::chrono::milliseconds;
using testing::TimedSink;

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
