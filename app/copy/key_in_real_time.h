#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <thread>

#include "convert/conversion_listener.h"
#include "convert/convert_file.h"
#include "convert/outputs/output_handler.h"
#include "convert/timing.h"

namespace morsemid {

/// The clock the silent stand-in keeps time by: what time it is, and a
/// wait until a given time.
struct RealTimeClock {
  std::function<std::chrono::steady_clock::time_point()> now = &std::chrono::steady_clock::now;
  std::function<void(std::chrono::steady_clock::time_point)> wait_until =
      [](std::chrono::steady_clock::time_point until) { std::this_thread::sleep_until(until); };
};

/// A timeline writer that writes nothing and takes as long as the timeline
/// lasts: each piece written is waited out, measured from the writer's
/// start on the steady clock (so no rounding adds up), before the keyer
/// goes on and its listener hears of the sign.
class RealTimeWriter : public OutputWriter {
 public:
  explicit RealTimeWriter(const Timing& timing, RealTimeClock clock = {});

  void Write(std::span<const Stretch> stretches) override;
  double seconds() const override { return playing_.seconds(); }
  OutputFigures Finish() override { return {}; }

 private:
  RealTimeClock clock_;
  PlayingClock playing_;
  std::chrono::steady_clock::time_point start_;
};

/// The silent stand-in for the player: the request's text (any source,
/// every timing option) keyed in real time, sounding nothing, each sign
/// told to `listener` once its time has passed, as the player tells it
/// once it has sounded. It is what the copy check plays until the sound
/// server's player takes its place. Throws ErrorStop when the text cannot
/// be read.
void KeyInRealTime(const ConversionRequest& request, ConversionListener& listener);

}  // namespace morsemid
