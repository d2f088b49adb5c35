#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "convert/outputs/output_handler.h"
#include "convert/timing/timeline.h"

namespace morsemid {

/// An audio writer as an output: the keyed timeline goes to `Writer` (one
/// that renders samples and finishes with an AudioSummary), its playing
/// time is its sample clock's, and its figures are the summary's.
template <class Writer>
class AudioOutput : public OutputWriter {
 public:
  /// `rate` is the writer's sample rate; the rest make the writer.
  template <class... Arguments>
  explicit AudioOutput(int rate, Arguments&&... arguments)
      : writer_(std::forward<Arguments>(arguments)...), rate_(rate) {}

  void Write(std::span<const Stretch> stretches) override { writer_.Write(stretches); }
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override {
    writer_.Speak(samples, sample_rate);
  }
  void ChangeUnit(std::int64_t unit_microseconds) override { writer_.ChangeUnit(unit_microseconds); }
  double seconds() const override { return static_cast<double>(writer_.samples()) / rate_; }
  OutputFigures Finish() override {
    OutputFigures figures;
    figures.audio = writer_.Finish();
    figures.bytes = static_cast<std::uint64_t>(figures.audio->bytes);
    return figures;
  }

 private:
  Writer writer_;
  int rate_;
};

}  // namespace morsemid
