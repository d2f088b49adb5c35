#pragma once

#include <optional>
#include <string>

#include "convert/outputs/play/server_calls.h"
#include "convert/sound/sample_source.h"

struct pa_simple;

namespace morsemid {

struct PulseLibrary;

/// The sound server's recording as a source of samples: a record stream
/// (libpulse's simple API) of mono floats at kRate, read a fragment of
/// about kFragmentMilliseconds at a time, so that the decoder hears the
/// key as it moves. `source` names the server's source (a microphone, a
/// sink's monitor); without it, the one PULSE_SOURCE names, else the
/// server's default. It never ends by itself: Read blocks until the next
/// fragment. Every failure is an ErrorStop: the library missing or no
/// server to reach ("No sound server"), a source the server does not have
/// ("No such sound source"), the server gone ("Sound server lost"), a
/// server that gives nothing for kSilentSeconds ("Sound server not
/// responding"); a signal that asks the program to end ends it whatever
/// the server does.
class SoundServerSource : public SampleSource {
 public:
  static constexpr int kRate = 16000;
  static constexpr int kFragmentMilliseconds = 10;
  /// Longer than a player's wait: the monitor of an idle virtual sink (a
  /// null sink a receiver plays into, between its overs) hands its silence
  /// over in blocks of up to two seconds.
  static constexpr int kSilentSeconds = 5;

  /// Connects to the server; `title` names the stream in its mixer.
  SoundServerSource(const std::optional<std::string>& source, const std::string& title);
  ~SoundServerSource() override;
  SoundServerSource(const SoundServerSource&) = delete;
  SoundServerSource& operator=(const SoundServerSource&) = delete;

  int rate() const override { return kRate; }
  /// Fills at most one fragment of `samples`.
  std::size_t Read(std::span<float> samples) override;

 private:
  const PulseLibrary& pulse_;
  ServerCalls calls_{kSilentSeconds};
  pa_simple* stream_ = nullptr;
};

/// The message of a source the server does not have.
inline constexpr const char* kNoSuchSoundSource = "No such sound source";

}  // namespace morsemid
