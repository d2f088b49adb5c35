#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "convert/conversion_listener.h"
#include "convert/timing/timeline.h"

namespace morsemid {

/// Something laid along a conversion word by word: the captions, the words
/// said aloud. It stands between the keyer and the output's writer (every
/// stretch and every piece of speech is passed on) and between the
/// conversion and its listener (every call is passed on); from the echo it
/// learns which signs make a word. What a track does with each sign and at
/// the end of each word is its own.
class WordTrack : public TimelineWriter, public ConversionListener {
 public:
  WordTrack(TimelineWriter& next, ConversionListener& listener) : next_(next), listener_(listener) {}

  void Write(std::span<const Stretch> stretches) override { next_.Write(stretches); }
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override {
    next_.Speak(samples, sample_rate);
  }
  void ChangeUnit(std::int64_t unit_microseconds) override { next_.ChangeUnit(unit_microseconds); }

  void TextRead() override { listener_.TextRead(); }
  /// The keyer echoes a sign once its stretches are written (they were its
  /// marks), and the blank after a word once the word's gap is.
  void Keyed(std::string_view sign) final;
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    listener_.Progress(done_bytes, total_bytes);
  }
  void LaidDown(double seconds) override { listener_.LaidDown(seconds); }
  void TextKeyed() override { listener_.TextKeyed(); }

 protected:
  /// A sign of the word being keyed, after the listener has heard it.
  virtual void SignKeyed(std::string_view sign) = 0;
  /// The blank after a word, after the listener has heard it.
  virtual void WordEnded() = 0;

  TimelineWriter& next_;

 private:
  ConversionListener& listener_;
};

}  // namespace morsemid
