/*
 * Forwards stretches to the next writer while the signs of the current word gather, then has that
 * word spoken and clears it for the next. Write notes the latest stretch, from which Finish works
 * out how much silence the closing gap lacks.
 */
#include "convert/speech/speech_track.h"

#include <algorithm>
#include <cmath>

namespace morsemid {

SpeechTrack::SpeechTrack(TimelineWriter& next, ConversionListener& listener, const Timing& timing,
                         SpokenWords& words, int repeat)
    : WordTrack(next, listener), timing_(timing), words_(words), repeat_(repeat) {}

void SpeechTrack::Write(std::span<const Stretch> stretches) {
  if (!stretches.empty()) last_ = stretches.back();
  next_.Write(stretches);
}

void SpeechTrack::Say() {
  // Leaves before time_ moves, so an empty word uses up no repeat.
  if (word_.empty()) return;
  const bool first = time_ == 0;
  // With repeat_ at 3, time_ runs 0, 1, 2, 0; max keeps the divisor above zero.
  time_ = (time_ + 1) % std::max(1, repeat_);
  if (!first) {
    word_.clear();
    return;
  }
  next_.Speak(words_.Clip(word_), words_.sample_rate());
  word_.clear();
  const Stretch gap = Stretch::kWordGap;
  Write({&gap, 1});
}

void SpeechTrack::Finish() {
  if (word_.empty()) return;
  if (time_ != 0) {
    Say();  // a repeat, not said
    return;
  }
  // The closing gap, a letter gap, made as long as a word gap.
  const double missing = timing_.SecondsOf(Stretch::kWordGap) - timing_.SecondsOf(last_);
  if (missing > 0) {
    const std::vector<std::int16_t> silence(
        static_cast<std::size_t>(std::llround(missing * words_.sample_rate())), 0);
    next_.Speak(silence, words_.sample_rate());
  }
  Say();
}

}  // namespace morsemid
