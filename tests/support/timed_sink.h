#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "convert/outputs/play/sign_player.h"
#include "convert/outputs/play/sound_stream.h"

namespace morsemid::testing {

// A sound server in a test's own time: it plays at the sample rate from
// its first sample on, through a sink that holds `device` samples more
// than its buffer, and a write waits (the clock moves on) while the buffer
// holds `room` samples already. It keeps what it played, in order, to find
// the tones' ends in.
class TimedSink : public SoundSink {
 public:
  TimedSink(int rate, std::int64_t device, std::int64_t room) : rate_(rate), device_(device), room_(room) {}

  void Write(std::span<const std::int16_t> samples) override {
    while (Buffered() + static_cast<std::int64_t>(samples.size()) > room_) Advance(std::chrono::milliseconds(1));
    written_.insert(written_.end(), samples.begin(), samples.end());
  }
  std::int64_t LatencySamples() override { return Buffered() + std::min<std::int64_t>(device_, Played()); }
  void Flush() override {
    written_.resize(static_cast<std::size_t>(Played()));
  }
  void Drain() override {}

  SignPlayer::Clock::time_point now() const { return now_; }
  void Advance(SignPlayer::Clock::duration by) { now_ += by; }
  // When sample `at` of what was written is heard.
  SignPlayer::Clock::time_point HeardAt(std::int64_t at) const {
    return start_ + std::chrono::duration_cast<SignPlayer::Clock::duration>(
                        std::chrono::duration<double>(static_cast<double>(at + device_) / rate_));
  }
  // The end of the last tone written: its last loud sample, and one.
  std::int64_t LastToneEnd() const {
    for (std::size_t i = written_.size(); i > 0; --i) {
      if (std::abs(written_[i - 1]) > 1000) return static_cast<std::int64_t>(i);
    }
    return 0;
  }
  // How many tones were written: runs of loud samples apart by silence.
  int Tones() const {
    int tones = 0;
    bool loud = false;
    std::size_t quiet = 0;
    for (const std::int16_t sample : written_) {
      if (std::abs(sample) > 1000) {
        if (!loud) ++tones;
        loud = true;
        quiet = 0;
      } else if (++quiet > static_cast<std::size_t>(rate_ / 200)) {
        loud = false;  // 5 ms of silence ends a tone
      }
    }
    return tones;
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
  SignPlayer::Clock::time_point start_{};
  SignPlayer::Clock::time_point now_{};
  std::vector<std::int16_t> written_;
};

}  // namespace morsemid::testing
