#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "convert/conversion_listener.h"
#include "convert/outputs/audio/block_renderer.h"
#include "convert/outputs/play/sound_stream.h"
#include "convert/timeline.h"
#include "convert/timing.h"

namespace morsemid {

/// The timeline played on a sound stream as it is keyed. The samples are
/// the BlockRenderer's, as an audio file's, handed to the stream in short
/// pieces (kPieceMilliseconds); a write blocks while the stream is full,
/// so the keying is paced by the sound. Each sign is told to the listener
/// when its first tone is heard (the samples written less the stream's
/// latency), never before: the echo follows the sound. After each piece
/// the listener may pause, stop or restart the playing (WhilePlaying); a
/// signal that asks the program to end flushes the stream, so the sound
/// stops at once, and ends the program (ProgramEnd).
class PlayWriter : public TimelineWriter {
 public:
  static constexpr int kPieceMilliseconds = 10;

  /// `settings` must have passed CheckAudioSettings; `listener` hears the
  /// signs as they sound.
  PlayWriter(const Timing& timing, const AudioSettings& settings, SoundSink& sink,
             ConversionListener& listener);

  void Write(std::span<const Stretch> stretches) override;
  /// A sign whose stretches were just written: told when it sounds.
  void Keyed(std::string_view sign);
  /// Plays out the rest and waits until it has been heard.
  void Finish();

  /// Samples laid down so far, and heard so far.
  std::int64_t samples() const { return renderer_.samples(); }
  std::int64_t heard() const { return heard_; }
  int sample_rate() const { return sample_rate_; }

 private:
  struct Mark {
    std::int64_t at = 0;
    std::string sign;
  };
  void SendPending();
  void Send(std::span<const std::int16_t> piece);
  void TellHeard();

  SoundSink& sink_;
  ConversionListener& listener_;
  int sample_rate_;
  BlockRenderer renderer_;
  std::vector<std::int16_t> pending_;
  std::deque<Mark> marks_;
  // Where the last write's first tone starts (its start when it has none).
  std::int64_t last_sound_ = 0;
  std::int64_t sent_ = 0;
  std::int64_t heard_ = 0;
};

}  // namespace morsemid
