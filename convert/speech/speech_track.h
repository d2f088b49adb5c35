#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_listener.h"
#include "convert/speech/spoken_words.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// The words of a conversion said aloud after they are keyed (--speak).
/// It stands between the keyer and the output's writer (every stretch is
/// passed on) and between the conversion and its listener (every call is
/// passed on): from the echo it knows which signs make a word. When a
/// word's gap has been written, it has the word said and then writes a
/// word gap more, so that the speech has a word gap's pause before and
/// after it; the Morse between the speech keeps its own timing. The last
/// word is said at Finish, after the closing gap made as long as a word
/// gap.
class SpeechTrack : public TimelineWriter, public ConversionListener {
 public:
  SpeechTrack(TimelineWriter& next, ConversionListener& listener, const Timing& timing,
              SpokenWords& words);

  void Write(std::span<const Stretch> stretches) override;
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override {
    next_.Speak(samples, sample_rate);
  }

  void TextRead() override { listener_.TextRead(); }
  void Keyed(std::string_view sign) override;
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    listener_.Progress(done_bytes, total_bytes);
  }
  void LaidDown(double seconds) override { listener_.LaidDown(seconds); }
  void TextKeyed() override { listener_.TextKeyed(); }

  /// The last word, once the text is keyed.
  void Finish();

 private:
  void Say();

  TimelineWriter& next_;
  ConversionListener& listener_;
  Timing timing_;
  SpokenWords& words_;
  std::vector<std::string> word_;
  Stretch last_ = Stretch::kLetterGap;
};

}  // namespace morsemid
