#pragma once

namespace morsemid {

/// The key going down (a tone starts) or up (it ends), at `seconds` from
/// the start of the recording or the keying.
struct KeyEvent {
  double seconds = 0;
  bool down = false;
};

/// Where key events go, in the order of their times.
class KeyEventSink {
 public:
  virtual ~KeyEventSink() = default;
  virtual void Key(const KeyEvent& event) = 0;
  /// No more events: what is pending is decided.
  virtual void Finish() = 0;
};

}  // namespace morsemid
