#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/decode/elements/key_event.h"

namespace morsemid {

/// A stretch of keying as the decoder judged it: a mark (dot or dash) or a
/// gap (between elements, letters or words), how long it lasted, and the
/// unit it was judged by.
struct JudgedStretch {
  enum class Kind { kDot, kDash, kElementGap, kLetterGap, kWordGap };
  Kind kind = Kind::kDot;
  double start = 0;
  double seconds = 0;
  double unit = 0;
};

/// A sign as received: its elements (". -") and what they read as; when
/// its first mark started, and whether a word gap came before it.
struct ReceivedSign {
  std::string elements;
  std::string text;
  double start = 0;
  bool word_start = false;
};

/// Turns key events into signs and words. The unit comes from the marks
/// around each one (EstimateUnit over the last ones and the next few: no
/// speed is given, and it may drift); a mark under two units is a dot, a
/// gap under two units lies between elements, under five between letters
/// (or under five thirds of the letter gaps, where Farnsworth spacing
/// stretches them), longer between words, in units of the gaps' own (half a dot and the
/// gap inside a sign after it, for a fist that keys heavy or light). A mark or gap under a third of a unit is a
/// fragment (a click, a drop-out) and is merged into what surrounds it.
class ElementDecoder : public KeyEventSink {
 public:
  struct Listener {
    std::function<void(const ReceivedSign&)> sign;
    std::function<void()> word_gap;
  };

  explicit ElementDecoder(Listener listener);

  void Key(const KeyEvent& event) override;
  void Finish() override;
  /// Time passes without an event (live keying, the sound server's
  /// recording): once the key has been up for longer than a word gap at
  /// `now`, what is pending is decided and the last sign given, without
  /// waiting for the marks after it. The keying may go on.
  void Settle(double now);

  /// The unit the last decisions were made with, when known.
  std::optional<double> unit() const { return unit_; }
  /// Every stretch judged so far, in order (the gap before the first mark
  /// and after the last are none).
  const std::vector<JudgedStretch>& judged() const { return judged_; }

 private:
  struct Raw {
    bool tone = false;
    double start = 0;
    double seconds = 0;
  };
  void Decide(bool everything);
  /// The marks waited for before the oldest pending stretch is decided.
  std::size_t Lookahead() const;
  void EndSign();

  Listener listener_;
  std::deque<Raw> pending_;
  std::deque<double> past_marks_;
  std::deque<double> past_gaps_;
  std::deque<double> past_sign_gaps_;  // those between letters and words
  std::optional<double> unit_;
  std::vector<JudgedStretch> judged_;
  std::string sign_;
  double sign_start_ = 0;
  bool word_start_ = true;
  bool down_ = false;
  bool started_ = false;
  double since_ = 0;  // when the key last moved
  std::size_t pending_marks_ = 0;
};

}  // namespace morsemid
