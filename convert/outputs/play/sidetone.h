#pragma once

#include <cstdint>
#include <vector>

#include "convert/outputs/play/sound_stream.h"

namespace morsemid {

/// The tone a key sounds while it is keyed live, through the sound server:
/// pieces of kPieceMilliseconds into a stream that queues little more than
/// kQueuedMilliseconds, so that the tone follows the key closely; each
/// start and end shaped (a raised cosine of kRiseMilliseconds) so that
/// it does not click. Its failures are SoundStream's.
class Sidetone {
 public:
  static constexpr int kRate = 16000;
  static constexpr int kPieceMilliseconds = 5;
  static constexpr int kQueuedMilliseconds = 10;
  static constexpr double kRiseMilliseconds = 4;

  explicit Sidetone(double tone_hz);

  /// Plays the next piece with the key as it is now. Blocks until the
  /// stream has room for it: it paces its caller, a piece at a time.
  void Play(bool key_down);

  /// The samples of the next piece, the key down or up, with the tone's
  /// phase and level going on from the piece before.
  const std::vector<std::int16_t>& Render(bool key_down);

 private:
  SoundStream stream_;
  double step_;        // the phase's turn a sample
  double phase_ = 0;
  double level_ = 0;   // 0 silent to 1 full, along the edge
  std::vector<std::int16_t> piece_;
};

}  // namespace morsemid
