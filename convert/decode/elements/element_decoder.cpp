#include "convert/decode/elements/element_decoder.h"

#include <utility>

#include "convert/decode/elements/sign_reading.h"
#include "convert/decode/elements/unit_estimate.h"

namespace morsemid {
namespace {

// Marks decided only once this many more have come (the unit is judged
// from around them), and the marks kept behind for it.
constexpr std::size_t kLookahead = 10;
// Until this many gaps between signs have been judged, more marks are
// waited for: the first gaps alone cannot tell long gaps between letters
// (Farnsworth spacing) from words of one letter each, the ones after them
// can.
constexpr std::size_t kFirstSignGaps = 8;
constexpr std::size_t kFirstLookahead = 30;
constexpr std::size_t kBehind = 24;
// The gaps between signs kept behind, for where the words part: enough to
// reach back past a long word to the word gap before it.
constexpr std::size_t kSignGapsBehind = 32;
// A pause this many units long is past any word gap: what was keyed
// before it is decided without the marks after it. Without a unit, one at
// about 5 words per minute.
constexpr double kSettleUnits = 8;
constexpr double kSlowestUnit = 0.24;

}  // namespace

ElementDecoder::ElementDecoder(Listener listener) : listener_(std::move(listener)) {}

void ElementDecoder::Key(const KeyEvent& event) {
  if (event.down == down_) return;  // no move
  if (event.down && !started_) {
    started_ = true;  // the silence before the first mark is no gap
  } else if (started_) {
    const double seconds = std::max(0.0, event.seconds - since_);
    pending_.push_back({down_, since_, seconds});
    if (down_) ++pending_marks_;
  }
  down_ = event.down;
  since_ = event.seconds;
  if (pending_marks_ > Lookahead()) Decide(false);
}

std::size_t ElementDecoder::Lookahead() const {
  return past_sign_gaps_.size() < kFirstSignGaps ? kFirstLookahead : kLookahead;
}

void ElementDecoder::Finish() {
  if (down_) Key({since_, false});  // a mark still sounding ends here
  Decide(true);
  EndSign();
}

void ElementDecoder::Settle(double now) {
  if (down_ || !started_ || (pending_.empty() && sign_.empty())) return;
  // The unit as the decisions would take it: the one known, or the one
  // the pending marks give, or a slow one.
  std::optional<double> unit = unit_;
  if (!unit) {
    std::vector<double> marks;
    std::vector<double> gaps;
    for (const Raw& raw : pending_) (raw.tone ? marks : gaps).push_back(raw.seconds);
    unit = EstimateUnit(marks, gaps, std::nullopt);
  }
  if (now - since_ <= kSettleUnits * unit.value_or(kSlowestUnit)) return;
  Decide(true);
  EndSign();
}

void ElementDecoder::EndSign() {
  if (sign_.empty()) return;
  const ReceivedSign sign{sign_, ReadSign(sign_), sign_start_, word_start_};
  sign_.clear();
  word_start_ = false;
  if (listener_.sign) listener_.sign(sign);
}

void ElementDecoder::Decide(bool everything) {
  while (!pending_.empty() && (everything || pending_marks_ > Lookahead())) {
    std::vector<double> marks(past_marks_.begin(), past_marks_.end());
    std::vector<double> gaps(past_gaps_.begin(), past_gaps_.end());
    for (const Raw& raw : pending_) (raw.tone ? marks : gaps).push_back(raw.seconds);
    unit_ = EstimateUnit(marks, gaps, unit_);
    const double unit = unit_.value_or(1);
    const double gap_unit = GapUnit(marks, gaps, unit);
    std::vector<double> sign_gaps(past_sign_gaps_.begin(), past_sign_gaps_.end());
    for (const Raw& raw : pending_) {
      if (!raw.tone) sign_gaps.push_back(raw.seconds);
    }
    const double word_gap = WordGapAt(sign_gaps, gap_unit);
    const double fragment = unit / 3;

    Raw front = pending_.front();
    pending_.pop_front();
    if (front.tone) {
      --pending_marks_;
      // A drop-out inside a mark: the mark goes on across it.
      while (pending_.size() >= 2 && pending_[0].seconds < fragment && pending_[1].tone) {
        front.seconds += pending_[0].seconds + pending_[1].seconds;
        pending_.pop_front();
        pending_.pop_front();
        --pending_marks_;
      }
      if (front.seconds < fragment) {
        // A click in a gap: it is silence, with the gap after it.
        if (!pending_.empty()) {
          pending_.front().start = front.start;
          pending_.front().seconds += front.seconds;
        }
        continue;
      }
      const bool dot = front.seconds < 2 * unit;
      if (sign_.empty()) sign_start_ = front.start;
      sign_ += dot ? '.' : '-';
      judged_.push_back({dot ? JudgedStretch::Kind::kDot : JudgedStretch::Kind::kDash, front.start,
                         front.seconds, unit});
      past_marks_.push_back(front.seconds);
      if (past_marks_.size() > kBehind) past_marks_.pop_front();
      continue;
    }
    // A click in the gap: silence across it.
    while (pending_.size() >= 2 && pending_[0].tone && pending_[0].seconds < fragment && !pending_[1].tone) {
      front.seconds += pending_[0].seconds + pending_[1].seconds;
      pending_.pop_front();
      pending_.pop_front();
      --pending_marks_;
    }
    // The gap after the last mark is no gap: the keying has ended.
    if (pending_.empty() && everything) break;
    JudgedStretch::Kind kind = JudgedStretch::Kind::kElementGap;
    if (front.seconds >= word_gap) {
      kind = JudgedStretch::Kind::kWordGap;
    } else if (front.seconds >= 2 * gap_unit) {
      kind = JudgedStretch::Kind::kLetterGap;
    }
    judged_.push_back({kind, front.start, front.seconds, unit});
    past_gaps_.push_back(front.seconds);
    if (past_gaps_.size() > kBehind) past_gaps_.pop_front();
    if (kind != JudgedStretch::Kind::kElementGap) {
      past_sign_gaps_.push_back(front.seconds);
      if (past_sign_gaps_.size() > kSignGapsBehind) past_sign_gaps_.pop_front();
    }
    if (kind != JudgedStretch::Kind::kElementGap) EndSign();
    if (kind == JudgedStretch::Kind::kWordGap) {
      word_start_ = true;
      if (listener_.word_gap) listener_.word_gap();
    }
  }
}

}  // namespace morsemid
