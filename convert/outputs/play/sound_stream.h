#pragma once

#include <pulse/simple.h>

#include <cstdint>
#include <span>
#include <string>

#include "convert/outputs/play/server_calls.h"

namespace morsemid {

struct PulseLibrary;

/// Where the player's samples go: a playback stream of 16-bit mono
/// samples that plays them in real time. A write blocks while the stream's
/// buffer is full, so the writer is paced by the sound.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  /// Queues `samples` for playing; blocks while there is no room.
  virtual void Write(std::span<const std::int16_t> samples) = 0;
  /// How many of the samples written have not been heard yet.
  virtual std::int64_t LatencySamples() = 0;
  /// Discards what is queued: the sound stops at once.
  virtual void Flush() = 0;
  /// Waits until everything written has been heard.
  virtual void Drain() = 0;
};

/// A playback stream on the sound server (PulseAudio, or PipeWire through
/// its PulseAudio service) through libpulse's simple API, with a small
/// buffer (kTargetMilliseconds) so that the sound follows the keying
/// closely. Every failure is an ErrorStop: the library missing, no server
/// to reach ("No sound server"), the server gone while playing ("Sound
/// server lost"), a server that takes no sound for kSilentServerSeconds
/// (frozen, suspended: "Sound server not responding"). Closed by its owner;
/// an unfinished stream is flushed.
///
/// The library's calls are made through ServerCalls: a signal that asks
/// the program to end ends it whatever the server does, and a stream left
/// in a call that does not come back goes with the program.
class SoundStream : public SoundSink {
 public:
  static constexpr int kTargetMilliseconds = 50;

  /// Connects to the server; `title` names the stream in its mixer.
  /// `target_milliseconds`: how much sound is queued ahead of the ear. The
  /// server starts playing once `prebuffer_milliseconds` are queued (and
  /// again after a flush or running dry), and asks for more once
  /// `request_milliseconds` have room; -1 leaves either to the server (as
  /// much as the target length; a quarter of it).
  SoundStream(int sample_rate, const std::string& title, int target_milliseconds = kTargetMilliseconds,
              int prebuffer_milliseconds = -1, int request_milliseconds = -1);
  ~SoundStream() override;
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  void Write(std::span<const std::int16_t> samples) override;
  std::int64_t LatencySamples() override;
  void Flush() override;
  void Drain() override;

 private:
  [[noreturn]] void Lost(int error) const;

  const PulseLibrary& pulse_;
  int sample_rate_;
  ServerCalls calls_;
  pa_simple* stream_ = nullptr;
};

}  // namespace morsemid
