#include "convert/outputs/audio/flac_output.h"

#include <sndfile.h>

#include <array>

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".flac"};
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};
constexpr SndfileCodec kCodec{"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16};

std::optional<OptionProblem> Check(const OutputSettings& settings) {
  return SndfileCannotWrite(kCodec, settings.sample_rate);
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, FlacOutput(), inputs);
}

constexpr OutputHandler kHandler{
    .name = "flac",
    .extensions = kExtensions,
    .description = "FLAC",
    .help = "FLAC, lossless, 16-bit",
    .settings = kSettings,
    .check = Check,
    .make = Make,
};

}  // namespace

const OutputHandler& FlacOutput() { return kHandler; }
const SndfileCodec& FlacCodec() { return kCodec; }

}  // namespace morsemid
