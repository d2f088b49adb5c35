#pragma once

#include <pulse/simple.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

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
/// The library's calls block for as long as the server makes them wait:
/// they are made on a thread of their own, and the caller waits for each
/// only as long as the server answers and no signal asks the program to
/// end (ProgramEnd, within kSignalLookMilliseconds). A call left waiting is
/// abandoned with its stream, which the program's end then closes.
class SoundStream : public SoundSink {
 public:
  static constexpr int kTargetMilliseconds = 50;
  static constexpr int kSilentServerSeconds = 2;
  static constexpr int kSignalLookMilliseconds = 20;

  /// Connects to the server; `title` names the stream in its mixer. The
  /// server starts playing once `prebuffer_milliseconds` are queued (and
  /// again after a flush or running dry), and asks for more once
  /// `request_milliseconds` have room; -1 leaves either to the server (as
  /// much as the target length; a quarter of it).
  SoundStream(int sample_rate, const std::string& title, int prebuffer_milliseconds = -1,
              int request_milliseconds = -1);
  ~SoundStream() override;
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  void Write(std::span<const std::int16_t> samples) override;
  std::int64_t LatencySamples() override;
  void Flush() override;
  void Drain() override;

 private:
  struct Calls;
  [[noreturn]] void Lost(int error) const;
  /// Runs `call` (which returns a negative number when it failed, with the
  /// library's error in `error`) on the stream's thread and waits for it:
  /// kSilentServerSeconds at most, or until a signal asks the program to
  /// end.
  std::int64_t Call(const std::function<std::int64_t(int& error)>& call, int& error);
  /// Ends the thread, unless it was abandoned.
  void EndCalls();

  const PulseLibrary& pulse_;
  int sample_rate_;
  std::shared_ptr<Calls> calls_;
  pa_simple* stream_ = nullptr;
};

/// The messages of the sound server's stops, for the tests and the man
/// page.
inline constexpr const char* kNoSoundServer = "No sound server";
inline constexpr const char* kSoundServerLost = "Sound server lost";
inline constexpr const char* kSoundServerNotResponding = "Sound server not responding";

}  // namespace morsemid
