#include "app/decode/live_keying.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "app/decode/terminal_keys.h"
#include "app/options/command_line.h"
#include "convert/decode/elements/received_text.h"
#include "convert/decode/keying/iambic_keyer.h"
#include "convert/decode/keying/key_input.h"
#include "convert/outputs/output_settings.h"
#include "convert/outputs/play/sidetone.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/printable.h"

namespace morsemid {
namespace {

// The key as keyed: to the decoder, and the state the sidetone sounds.
class Keyed : public KeyEventSink {
 public:
  explicit Keyed(ElementDecoder& decoder) : decoder_(decoder) {}
  void Key(const KeyEvent& event) override {
    if (event.down == down_) return;
    down_ = event.down;
    decoder_.Key(event);
  }
  void Finish() override { decoder_.Finish(); }
  bool down() const { return down_; }

 private:
  ElementDecoder& decoder_;
  bool down_ = false;
};

}  // namespace

HeardMorse KeyLive(const CommandLine& line, KeyInput& input, TerminalKeys& keys,
                   const std::function<void(std::string_view)>& shown, std::ostream& err) {
  std::optional<Sidetone> sidetone;
  try {
    sidetone.emplace(line.tone_hz.value_or(kDefaultToneHz));
  } catch (const ErrorStop& stop) {
    WriteLine(err, std::string("morsemid: warning: no sidetone: ") + stop.what());
  }
  ReceivedText received(shown);
  ElementDecoder decoder(received.Listener());
  Keyed keyed(decoder);
  const bool paddle = line.decoding.paddle;
  IambicKeyer keyer(1.2 / line.wpm.value_or(kDefaultKeyerWpm));
  const bool terminal_is_key = input.fd() == STDIN_FILENO && keys.reading();
  // The system's clock, as a device times its events (from the start).
  const auto clock = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const double start = clock();
  const auto now = [&clock, start] { return clock() - start; };
  double last = 0;  // the time of the last move, which the next never precedes
  std::vector<LeverMove> moves;
  for (;;) {
    EndIfSignalled();
    if (!terminal_is_key && TerminalKeys::IsEsc(keys.Typed())) break;
    // The sidetone's writes pace the loop a piece at a time; without it,
    // the wait for the key does.
    pollfd ready{input.fd(), POLLIN, 0};
    poll(&ready, 1, sidetone ? 0 : Sidetone::kPieceMilliseconds);
    moves.clear();
    input.Take(moves);
    for (const LeverMove& move : moves) {
      const double at = std::max(last, move.seconds ? *move.seconds - start : now());
      last = at;
      if (!paddle) {
        if (move.lever == Lever::kStraight) keyed.Key({at, move.pressed});
      } else if (move.lever != Lever::kStraight) {
        keyer.Paddle({at, move.lever == Lever::kDah, move.pressed}, keyed);
      }
    }
    if (paddle) {
      last = std::max(last, now());
      keyer.Advance(last, keyed);
    }
    if (input.ended()) break;
    if (sidetone) sidetone->Play(keyed.down());
    decoder.Settle(now());
  }
  keyed.Key({std::max(last, now()), false});
  keyed.Finish();
  return {received.text(), received.elements(), std::nullopt, decoder.judged(), received.signs()};
}

}  // namespace morsemid
