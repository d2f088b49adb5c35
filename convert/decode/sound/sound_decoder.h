#pragma once

#include <complex>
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
  /// `unit` tells the unit heard so far, in seconds (or nothing).
  SoundDecoder(int sample_rate, std::optional<double> tone_hz, KeyEventSink& sink,
               std::function<std::optional<double>()> unit);
  ~SoundDecoder();

  void Feed(std::span<const float> samples);
  /// The end of the recording; the sink is finished too.
  void Finish();

  /// The pitch heard, once it is known.
  std::optional<double> pitch() const;

  /// The seconds held before decoding starts.
  static constexpr double kStartupSeconds = 6;

 private:
  void Start();
  void Follow(std::span<const std::complex<float>> mixed);

  int sample_rate_;
  std::optional<double> tone_hz_;
  KeyEventSink& sink_;
  std::function<std::optional<double>()> unit_;
  std::vector<float> held_;
  bool started_ = false;
  bool silent_ = false;  // no pitch: nothing to hear
  std::unique_ptr<Downmixer> mixer_;
  std::unique_ptr<ToneDetector> detector_;
  std::vector<std::complex<float>> mixed_;
};


}  // namespace morsemid
