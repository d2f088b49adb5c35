#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "convert/conversion_listener.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "convert/sound/tone_renderer.h"
#include "convert/outputs/play/sound_stream.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// The timeline played on a sound stream as it is keyed. The samples are
/// the ToneRenderer's, as an audio file's, handed to the stream in short
/// pieces (kPieceMilliseconds); a write blocks while the stream is full,
/// so the keying is paced by the sound. Each sign is told to the listener
/// when its first tone is heard (the samples written less the stream's
/// latency), never before: the echo follows the sound. Of the silence that
/// opens the timeline only kPrimeMilliseconds are played, which start the
/// stream (and wake an idle sink) before the first sign: the first tone
/// sounds that soon after the start at any speed, and whole. The silence
/// passed over still counts in the played time, as in a file.
///
/// After each piece the listener hears how far the sound has come
/// (Playing): it may pause there, stop the playing by throwing, or ask for
/// the text again from its start or from the word before; then the stream
/// is flushed and KeyingRestart thrown, and the next keying of the text
/// is passed over at full speed up to the sample asked for (its signs told
/// at once). A signal that asks the program to end flushes the stream, so
/// the sound stops at once, and ends the program (ProgramEnd).
class PlayWriter : public TimelineWriter {
 public:
  static constexpr int kPieceMilliseconds = 10;
  /// The silence played before the first sign: longer than an idle sink
  /// takes to start (some 25 ms on the test server, whose monitor misses
  /// what the sink played before), short enough for the first tone to
  /// sound well within 100 ms of the start.
  static constexpr int kPrimeMilliseconds = 40;

  /// `settings` must have passed CheckAudioSettings; `total_samples` is
  /// the length of the whole timeline, for the listener.
  PlayWriter(const Timing& timing, const AudioSettings& settings, SoundSink& sink,
             std::int64_t total_samples = 0);

  /// Who hears the signs as they sound, and how far the sound has come.
  void Hear(ConversionListener& listener) { listener_ = &listener; }

  void Write(std::span<const Stretch> stretches) override;
  /// The later signs at a unit of `unit_microseconds` (a speed ramp); a
  /// replay keys the text again from its start, changes and all.
  void ChangeUnit(std::int64_t unit_microseconds) override { renderer_->ChangeUnit(unit_microseconds); }
  /// A sign whose stretches were just written: told when it sounds.
  void Keyed(std::string_view sign);
  /// Plays out the rest and waits until it has been heard.
  void Finish();

  /// Samples laid down so far, and heard so far.
  std::int64_t samples() const { return renderer_->samples(); }
  std::int64_t heard() const { return heard_; }
  int sample_rate() const { return sample_rate_; }

 private:
  struct Mark {
    std::int64_t at = 0;
    std::string sign;
  };
  void SendPending();
  void Send(std::span<const std::int16_t> piece);
  void TellHeard(std::int64_t heard);
  void AskListener();
  void Reset(std::int64_t skip_until);
  std::int64_t WordBefore(std::int64_t sample) const;

  Timing timing_;
  AudioSettings settings_;
  SoundSink& sink_;
  ConversionListener nobody_;
  ConversionListener* listener_ = &nobody_;
  int sample_rate_;
  std::int64_t total_samples_;
  std::optional<ToneRenderer> renderer_;
  std::vector<std::int16_t> pending_;
  std::deque<Mark> marks_;
  // Where the last write's first tone starts (its start when it has none).
  std::int64_t last_sound_ = 0;
  bool word_begins_ = true;
  std::set<std::int64_t> word_starts_;
  // The timeline's sample that goes to the stream next; those before
  // `skip_until_` are passed over.
  std::int64_t position_ = 0;
  std::int64_t skip_until_ = 0;
  std::int64_t heard_ = 0;
};

}  // namespace morsemid
