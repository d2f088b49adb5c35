#include "convert/outputs/audio/wav_output.h"

#include <sndfile.h>

#include <array>

#include "core/error_stop.h"
#include "convert/outputs/audio/wav_writer.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".wav"};
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};
// libsndfile's WAV, for the tests and benchmarks that compare its samples
// with another codec's; the program writes WAV files with its own writer.
constexpr SndfileCodec kCodec{"WAV", SF_FORMAT_RF64 | SF_FORMAT_PCM_16};

// The WAV writer as an output: the timeline is keyed once into a counter
// first, so that the header holds its lengths and is written in order, as
// onto a pipe. Its playing time is its sample clock's.
class WavOutputWriter : public OutputWriter {
 public:
  WavOutputWriter(const Timing& timing, const AudioSettings& settings, ByteSink& sink,
                  std::int64_t total_samples)
      : writer_(sink, timing, settings, total_samples), rate_(settings.sample_rate) {}

  void Write(std::span<const Stretch> stretches) override { writer_.Write(stretches); }
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override {
    writer_.Speak(samples, sample_rate);
  }
  double seconds() const override { return static_cast<double>(writer_.samples()) / rate_; }
  OutputFigures Finish() override {
    OutputFigures figures;
    figures.audio = writer_.Finish();
    figures.bytes = static_cast<std::uint64_t>(figures.audio->bytes);
    return figures;
  }

 private:
  WavWriter writer_;
  int rate_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  if (inputs.target.sink == nullptr || !inputs.key_beforehand) {
    throw IllegalFunctionCall("while creating " + inputs.target.shown_name + " (no file to write)");
  }
  const AudioSettings settings = SndfileAudioSettings(kCodec, WavOutput(), inputs.settings);
  SampleCounter counter(inputs.timing, settings.sample_rate);
  inputs.key_beforehand(counter);
  return std::make_unique<WavOutputWriter>(inputs.timing, settings, *inputs.target.sink,
                                           counter.samples());
}

constexpr OutputHandler kHandler{
    .name = "wav",
    .extensions = kExtensions,
    .description = "WAV",
    .help = "WAV, 16-bit PCM",
    .settings = kSettings,
    .streams = true,
    .make = Make,
};

}  // namespace

const OutputHandler& WavOutput() { return kHandler; }
const SndfileCodec& WavCodec() { return kCodec; }

}  // namespace morsemid
