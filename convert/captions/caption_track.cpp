/*
 * Follows the timeline on its way to the next writer, notes where the marks of each sign fall, and
 * gathers the signs into captions. Write must see a sign's stretches before SignKeyed names it,
 * because the word's start and end are taken from the latest marks. Finish must come last, or a
 * caption still held is not written.
 */
#include "convert/captions/caption_track.h"

#include <algorithm>

namespace morsemid {

CaptionTrack::CaptionTrack(TimelineWriter& next, ConversionListener& listener, const Timing& timing,
                           CaptionFormat format, double delay_seconds, ByteSink& file)
    : WordTrack(next, listener),
      timing_(timing),
      format_(format),
      delay_(delay_seconds),
      file_(file) {
  file_.Append(CaptionHeader(format_));
}

double CaptionTrack::Seconds(double units) const {
  return seconds_before_ + units * static_cast<double>(timing_.unit_microseconds) / 1e6;
}

// The position is turned into seconds at the old unit before the new one is set: 10 units of
// 60,000 microseconds add 0.6 to seconds_before_.
void CaptionTrack::ChangeUnit(std::int64_t unit_microseconds) {
  // The marks written last were timed: the next ones start after a change.
  seconds_before_ = Seconds(at_);
  at_ = 0;
  written_start_ = 0;
  written_end_ = 0;
  timing_.unit_microseconds = unit_microseconds;
  next_.ChangeUnit(unit_microseconds);
}

void CaptionTrack::Write(std::span<const Stretch> stretches) {
  bool first_mark = true;
  for (const Stretch stretch : stretches) {
    const double length = timing_.UnitsOf(stretch);
    if (IsTone(stretch)) {
      if (first_mark) written_start_ = at_;
      first_mark = false;
      written_end_ = at_ + length;
    }
    at_ += length;
  }
  next_.Write(stretches);
}

void CaptionTrack::Speak(std::span<const std::int16_t> samples, int sample_rate) {
  const double seconds = static_cast<double>(samples.size()) / sample_rate;
  // Speech is counted in current units like the rest: 0.3 s at 60,000 microseconds a unit is 5.
  at_ += seconds * 1e6 / static_cast<double>(timing_.unit_microseconds);
  next_.Speak(samples, sample_rate);
}

// The stretches written last were the sign's marks.
void CaptionTrack::SignKeyed(std::string_view sign) {
  // Only a word's first sign sets its start; each sign moves its end.
  if (!word_) word_ = Caption{Seconds(written_start_), 0, ""};
  word_->end = Seconds(written_end_);
  word_->text += sign;
}

void CaptionTrack::WordEnded() {
  if (!word_) return;
  Caption word = std::move(*word_);
  word_.reset();
  if (delay_ == 0) return Put(word);
  // Shown from `delay_` after the word ends, until the next one is.
  const double shown = word.end + delay_;
  // With a delay of 2, words ending at 5 s and 9 s are shown from 7 and 11, so the first caption
  // is held until its end, 11, is known.
  if (waiting_) {
    waiting_->end = shown;
    Put(*waiting_);
  }
  const double keyed = word.end - word.start;
  waiting_ = Caption{shown, shown + std::max(keyed, kShortestLastCaption), std::move(word.text)};
}

void CaptionTrack::Finish() {
  WordEnded();
  if (waiting_) Put(*waiting_);
  waiting_.reset();
}

void CaptionTrack::Put(const Caption& caption) {
  file_.Append(CaptionCue(format_, ++number_, caption.start, caption.end, caption.text));
}

}  // namespace morsemid
