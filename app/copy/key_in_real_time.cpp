#include "app/copy/key_in_real_time.h"

#include <memory>

#include "convert/byte_sink.h"

namespace morsemid {

RealTimeWriter::RealTimeWriter(const Timing& timing, RealTimeClock clock)
    : clock_(std::move(clock)), playing_(timing), start_(clock_.now()) {}

void RealTimeWriter::Write(std::span<const Stretch> stretches) {
  playing_.Advance(stretches);
  const auto elapsed = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(playing_.seconds()));
  clock_.wait_until(start_ + elapsed);
}

namespace {

// The stand-in as an output's row of its own, outside the table: the
// conversion makes its writer from the request's timing, as it makes any
// output's.
const OutputHandler& RealTimeKeying() {
  static const OutputHandler row{
      .name = "real-time keying",
      .description = "silent real-time keying",
      .make = [](const WriterInputs& inputs) -> std::unique_ptr<OutputWriter> {
        return std::make_unique<RealTimeWriter>(inputs.timing);
      },
  };
  return row;
}

}  // namespace

void KeyInRealTime(const ConversionRequest& request, ConversionListener& listener) {
  ConversionRequest silent = request;
  silent.format = &RealTimeKeying();
  MemorySink nothing_written;
  ConvertText(silent, nothing_written, listener);
}

}  // namespace morsemid
