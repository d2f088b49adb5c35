#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/morse/alphabet.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/play/sound_stream.h"

namespace morsemid {

/// A drill's sound: one sign at a time on a sound stream that stays open
/// from sign to sign, silence written behind it so that the stream never
/// runs dry and its clock never stops. The samples are the ToneRenderer's
/// (the band's stages too), the sign keyed alone with the letter gap before
/// and after it. They go out in short pieces, paced by the clock so that
/// the stream holds about kCushionMilliseconds (however much more the
/// server's device holds) and a write hardly ever waits: the caller looks
/// for keys between any two, never held in a write for long. A write that
/// waited all the same shows the pace was ahead of the server's, and it
/// is taken back. Each sign flushes the stream, and its pace starts afresh:
/// the clocks of the machine and of the sound card have no time to drift
/// apart. The stream should start playing with a piece queued
/// (kPrebufferMilliseconds) and ask for more a piece at a time
/// (kRequestMilliseconds).
///
/// When the sign's end is heard is told by the clock: the samples written
/// less those the stream holds (its latency, the sound server's own
/// included) is what has been heard at the moment it was asked, and the
/// end lies as many samples after that.
class SignPlayer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kPieceMilliseconds = 4;
  static constexpr int kCushionMilliseconds = 30;
  static constexpr int kPrebufferMilliseconds = kPieceMilliseconds;
  static constexpr int kRequestMilliseconds = kPieceMilliseconds;

  /// `settings` must have passed the output's check.
  SignPlayer(const AudioSettings& settings, SoundSink& sink,
             std::function<Clock::time_point()> now = Clock::now);

  /// Drops what the stream still holds and plays `before` (a sign said
  /// aloud, at the settings' rate; or nothing), then `sign` (one sign of
  /// `alphabet`, as the text preparation writes it) at `wpm`.
  void Play(std::string_view sign, int wpm, Alphabet alphabet,
            std::span<const std::int16_t> before = {});
  /// Writes the next piece when it is due;
  /// returns how long the caller may wait before it feeds it again (0:
  /// at once).
  std::chrono::milliseconds Feed();
  /// When the end of the sign played last is heard (or will be), by the
  /// clock; nothing until its last tone has been written.
  std::optional<Clock::time_point> EndHeard() const { return end_heard_; }
  /// Whether the end has been heard by now.
  bool EndPassed() const { return end_passed_; }
  /// Stops the sound at once.
  void Stop();

  /// The samples a sign of `alphabet` at `wpm` is rendered into, and where
  /// its last tone's keyed end lies among them.
  struct Rendered {
    std::vector<std::int16_t> samples;
    std::int64_t end = 0;
  };
  static Rendered Render(const AudioSettings& settings, std::string_view sign, int wpm,
                         Alphabet alphabet);

 private:
  void Estimate(std::int64_t latency);

  AudioSettings settings_;
  SoundSink& sink_;
  std::function<Clock::time_point()> now_;
  std::vector<std::int16_t> silence_;  // a piece of it
  std::vector<std::int16_t> queued_;  // what is still to be written
  std::size_t next_ = 0;              // the next of queued_ to write
  std::int64_t written_ = 0;          // samples written since the start
  std::int64_t end_ = 0;              // the sign's end, as a count of samples written
  bool end_written_ = false;
  bool end_passed_ = false;
  std::optional<Clock::time_point> end_heard_;
  // The pace: samples written since it started.
  std::optional<Clock::time_point> pace_start_;
  std::int64_t pace_written_ = 0;
};

}  // namespace morsemid
