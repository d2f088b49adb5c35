#include "convert/decode/keying/iambic_keyer.h"

namespace morsemid {

void IambicKeyer::StartElement(bool dah, double at, KeyEventSink& out) {
  sending_dah_ = dah;
  (dah ? dah_memory_ : dit_memory_) = false;
  phase_ = Phase::kElement;
  ends_at_ = at + (dah ? 3 : 1) * unit_;
  out.Key({at, true});
  Remember();
}

// The lever not sounding, down while an element sounds, is remembered.
void IambicKeyer::Remember() {
  if (phase_ != Phase::kElement) return;
  if (sending_dah_ && dit_down_) dit_memory_ = true;
  if (!sending_dah_ && dah_down_) dah_memory_ = true;
}

void IambicKeyer::Advance(double now, KeyEventSink& out) {
  while (phase_ != Phase::kIdle && ends_at_ <= now) {
    const double at = ends_at_;
    if (phase_ == Phase::kElement) {
      out.Key({at, false});
      phase_ = Phase::kGap;
      ends_at_ = at + unit_;
      continue;
    }
    // The gap is over: the other element when it is held or remembered,
    // else the same again while its lever is held.
    const bool other_wanted = sending_dah_ ? (dit_down_ || dit_memory_) : (dah_down_ || dah_memory_);
    const bool same_held = sending_dah_ ? dah_down_ : dit_down_;
    phase_ = Phase::kIdle;
    if (other_wanted) {
      StartElement(!sending_dah_, at, out);
    } else if (same_held) {
      StartElement(sending_dah_, at, out);
    }
  }
}

void IambicKeyer::Paddle(const PaddleEvent& event, KeyEventSink& out) {
  Advance(event.seconds, out);
  (event.dah ? dah_down_ : dit_down_) = event.pressed;
  if (phase_ == Phase::kIdle && event.pressed) {
    StartElement(event.dah, event.seconds, out);
    return;
  }
  if (event.pressed && phase_ == Phase::kGap && event.dah != sending_dah_) {
    // Pressed in the gap after an element: the next one.
    (event.dah ? dah_memory_ : dit_memory_) = true;
  }
  Remember();
}

std::optional<double> IambicKeyer::next_move() const {
  if (phase_ == Phase::kIdle) return std::nullopt;
  return ends_at_;
}

}  // namespace morsemid
