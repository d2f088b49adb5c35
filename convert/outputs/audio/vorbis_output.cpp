/*
 * Describes Ogg Vorbis output as a handler: its extension, its settings, a check of whether the
 * format can be written, and a function that makes the writer from the shared codec entry.
 */
#include "convert/outputs/audio/vorbis_output.h"

#include <sndfile.h>

#include <array>

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".ogg"};
// There is no bitrate row, and the rate row lists no particular rates, so Check passes the chosen
// rate on with the codec.
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};
// Gives no encoder function, unlike the FLAC, MP3 and Opus codecs.
constexpr SndfileCodec kCodec{"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS};

std::optional<OptionProblem> Check(const OutputSettings& settings) {
  return SndfileCannotWrite(kCodec, settings.sample_rate);
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, inputs);
}

constexpr OutputHandler kHandler{
    .name = "ogg",
    .extensions = kExtensions,
    .description = "Ogg Vorbis",
    .help = "Ogg Vorbis",
    .settings = kSettings,
    .streams = true,
    .check = Check,
    .make = Make,
};

}  // namespace

const OutputHandler& VorbisOutput() { return kHandler; }
const SndfileCodec& VorbisCodec() { return kCodec; }

}  // namespace morsemid
