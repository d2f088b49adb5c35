#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "convert/decode/elements/key_event.h"
#include "convert/decode/sound/downmixer.h"
#include "convert/decode/sound/tone_detector.h"

namespace morsemid {

/// Hears the key in a recording: the first seconds are held while the
/// pitch is found (PitchFinder) and the mixer tuned to it exactly (the
/// phase turning between moments a few milliseconds apart), and the first
/// speed guessed from the marks a short filter finds, then the filter's
/// again; from then on the samples are mixed down, filtered and
/// thresholded as they come (ToneDetector), the filter as long as the
/// unit the listener of the events says it hears.
class SoundDecoder {
 public:
  /// `unit` tells the unit heard so far, in seconds (or nothing). A
  /// `live` stream (the sound server's recording) may begin with silence
  /// or noise: its held seconds slide on until a tone stands out of them
  /// (kLiveProminence); the pitch and the first guess are then taken from
  /// the seconds after it came, as a recording's first seconds.
  SoundDecoder(int sample_rate, std::optional<double> tone_hz, KeyEventSink& sink,
               std::function<std::optional<double>()> unit, bool live = false);
  ~SoundDecoder();

  void Feed(std::span<const float> samples);
  /// The end of the recording; the sink is finished too.
  void Finish();

  /// The pitch heard, once it is known.
  std::optional<double> pitch() const;
  /// The seconds of sound fed so far, on the clock of the key events: a
  /// live stream's seconds let go before its tone came are not counted.
  double seconds() const { return static_cast<double>(fed_ - let_go_) / sample_rate_; }

  /// The seconds held before decoding starts.
  static constexpr double kStartupSeconds = 6;
  /// A live stream's tone is taken once this many of its seconds are
  /// held and its peak stands this far out of the band (PitchFinder's
  /// Prominence); the held seconds are looked at again each second.
  static constexpr double kLiveStartupSeconds = 3;
  static constexpr double kLiveProminence = 8;

 private:
  void Start();
  bool ToneStandsOut() const;
  /// Drops the oldest `samples` held.
  void LetGo(std::size_t samples);
  void Follow(std::span<const std::complex<float>> mixed);

  int sample_rate_;
  std::optional<double> tone_hz_;
  KeyEventSink& sink_;
  std::function<std::optional<double>()> unit_;
  std::vector<float> held_;
  bool started_ = false;
  bool silent_ = false;  // no pitch: nothing to hear
  bool live_ = false;
  std::int64_t fed_ = 0;
  std::int64_t let_go_ = 0;  // the samples of a live stream dropped before its tone
  std::size_t looked_at_ = 0;  // the held samples when a live tone was last looked for
  bool tone_heard_ = false;    // a live tone stood out: its first seconds are held
  std::unique_ptr<Downmixer> mixer_;
  std::unique_ptr<ToneDetector> detector_;
  std::vector<std::complex<float>> mixed_;
};


}  // namespace morsemid
