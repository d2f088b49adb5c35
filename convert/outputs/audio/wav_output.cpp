#include "convert/outputs/audio/wav_output.h"

#include <sndfile.h>

#include <array>

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".wav"};
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};
// Written as RF64, so that a recording past 4 GiB stays one valid file; a
// smaller one is turned back into a RIFF WAV file when it is closed.
constexpr SndfileCodec kCodec{"WAV", SF_FORMAT_RF64 | SF_FORMAT_PCM_16};

std::optional<OptionProblem> Check(const OutputSettings& settings) {
  return SndfileCannotWrite(kCodec, settings.sample_rate);
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, WavOutput(), inputs);
}

constexpr OutputHandler kHandler{
    .name = "wav",
    .extensions = kExtensions,
    .description = "WAV",
    .help = "WAV, 16-bit PCM",
    .settings = kSettings,
    .check = Check,
    .make = Make,
};

}  // namespace

const OutputHandler& WavOutput() { return kHandler; }
const SndfileCodec& WavCodec() { return kCodec; }

}  // namespace morsemid
