#pragma once

#include <optional>

#include "convert/decode/elements/key_event.h"

namespace morsemid {

/// A lever of a paddle pressed or let go, at `seconds`.
struct PaddleEvent {
  double seconds = 0;
  bool dah = false;  // the dah lever, else the dit lever
  bool pressed = false;
};

/// An iambic keyer in mode B: a lever held sends its element again and
/// again, a dot or a dash followed by a gap of one unit; both held
/// (squeezed) send dots and dashes in turn. The lever not sounding is
/// remembered whenever it is down while an element sounds: let go, the
/// squeeze still ends with the element after the one sounding. What it
/// sends goes to a KeyEventSink, as a straight key's moves would.
class IambicKeyer {
 public:
  explicit IambicKeyer(double unit_seconds) : unit_(unit_seconds) {}

  /// A lever moves. The events come in the order of their times, none
  /// before the time of the last Advance.
  void Paddle(const PaddleEvent& event, KeyEventSink& out);
  /// Time passes to `now`: the moves of the key due until then go to
  /// `out`.
  void Advance(double now, KeyEventSink& out);
  /// When the key next moves by itself; nothing while idle.
  std::optional<double> next_move() const;

 private:
  enum class Phase { kIdle, kElement, kGap };
  void StartElement(bool dah, double at, KeyEventSink& out);
  void Remember();

  double unit_;
  Phase phase_ = Phase::kIdle;
  bool dit_down_ = false;
  bool dah_down_ = false;
  bool dit_memory_ = false;
  bool dah_memory_ = false;
  bool sending_dah_ = false;
  double ends_at_ = 0;  // the end of the element, or of the gap after it
};

}  // namespace morsemid
