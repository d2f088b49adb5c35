#include "convert/outputs/audio/opus_output.h"

#include <sndfile.h>

#include <array>

namespace morsemid {
namespace {

// Its file is an Ogg file: named .opus as a rule, .ogg where a player asks.
constexpr std::array<std::string_view, 2> kExtensions{".opus", ".ogg"};
// Opus works at five rates only; libsndfile's Opus bitrates: 6 to 256 kbit/s.
constexpr std::array<int, 5> kRates{8000, 12000, 16000, 24000, 48000};
constexpr std::array kSettings{
    SettingRow{Setting::kTone, kToneRange, {}}, SettingRow{Setting::kRate, kRateRange, kRates},
    SettingRow{Setting::kRise, kRiseRange, {}},
    SettingRow{Setting::kBitrate, {6, 256, kDefaultBitrateKbps}, {}}};
constexpr SndfileCodec kCodec{"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS};

std::optional<OptionProblem> Check(const OutputSettings& settings) {
  return SndfileCannotWrite(kCodec, settings.sample_rate);
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, OpusOutput(), inputs);
}

constexpr OutputHandler kHandler{
    .name = "opus",
    .extensions = kExtensions,
    .description = "Ogg Opus",
    .help = "Ogg Opus (named .opus, or .ogg)",
    .settings = kSettings,
    .streams = true,
    .check = Check,
    .make = Make,
};

}  // namespace

const OutputHandler& OpusOutput() { return kHandler; }
const SndfileCodec& OpusCodec() { return kCodec; }

}  // namespace morsemid
