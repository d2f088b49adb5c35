#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/speech/spoken_words.h"
#include "convert/timing/timing.h"
#include "convert/word_track.h"

namespace morsemid {

/// The words of a conversion said aloud after they are keyed (--speak), a
/// track laid word by word. When a word's gap has been written, it has the word said and then writes a
/// word gap more, so that the speech has a word gap's pause before and
/// after it; the Morse between the speech keeps its own timing. The last
/// word is said at Finish, after the closing gap made as long as a word
/// gap. A word keyed `repeat` times in a row (--repeat) is said once, after
/// its first time: the Morse, the answer, then the Morse again.
class SpeechTrack : public WordTrack {
 public:
  SpeechTrack(TimelineWriter& next, ConversionListener& listener, const Timing& timing,
              SpokenWords& words, int repeat = 1);

  void Write(std::span<const Stretch> stretches) override;
  /// The closing gap is made up at the unit of the last sign.
  void ChangeUnit(std::int64_t unit_microseconds) override {
    timing_.unit_microseconds = unit_microseconds;
    next_.ChangeUnit(unit_microseconds);
  }
  /// The last word, once the text is keyed.
  void Finish();

 private:
  void SignKeyed(std::string_view sign) override { word_.emplace_back(sign); }
  /// The word is said after its gap.
  void WordEnded() override { Say(); }
  /// Says the word if it is its first time, else lets it pass.
  void Say();

  Timing timing_;
  SpokenWords& words_;
  std::vector<std::string> word_;
  Stretch last_ = Stretch::kLetterGap;
  int repeat_;
  /// Which time of its word the word being keyed is, from 0.
  int time_ = 0;
};

}  // namespace morsemid
