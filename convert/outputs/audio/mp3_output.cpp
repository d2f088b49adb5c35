#include "convert/outputs/audio/mp3_output.h"

#include <sndfile.h>

#include <array>

#include "convert/outputs/mp3/mp3_encoder.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".mp3"};
// LAME encodes these rates only.
constexpr std::array<int, 9> kRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array kSettings{
    SettingRow{Setting::kTone, kToneRange, {}}, SettingRow{Setting::kRate, kRateRange, kRates},
    SettingRow{Setting::kRise, kRiseRange, {}},
    SettingRow{Setting::kBitrate, {8, 320, kDefaultBitrateKbps}, {}}};
constexpr SndfileCodec kCodec{"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};

// The bitrates of the MPEG version a rate is encoded in: MPEG-1 (32 kHz
// and up) 32 to 320, MPEG-2 (16 to 24 kHz) 8 to 160, MPEG-2.5 (below
// 16 kHz) 8 to 64 kbit/s.
SettingRange BitratesAt(int rate) {
  if (rate >= 32000) return {32, 320, kDefaultBitrateKbps};
  if (rate >= 16000) return {8, 160, kDefaultBitrateKbps};
  return {8, 64, kDefaultBitrateKbps};
}

// MP3 files are written by libmp3lame itself, whose frames the writer
// needs in hand: for a gapless file at every setting, and for encoding on
// every core.
std::optional<OptionProblem> Check(const OutputSettings&) {
  if (const auto why = Mp3UnwritableReason()) return OptionProblem{"--format", *why};
  return std::nullopt;
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, Mp3Output(), inputs, AudioEncoder::kLame);
}

constexpr OutputHandler kHandler{
    .name = "mp3",
    .extensions = kExtensions,
    .description = "MP3",
    .help = "MP3",
    .settings = kSettings,
    .bitrates_at = BitratesAt,
    .check = Check,
    .make = Make,
};

}  // namespace

const OutputHandler& Mp3Output() { return kHandler; }
const SndfileCodec& Mp3Codec() { return kCodec; }

}  // namespace morsemid
