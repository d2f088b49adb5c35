#include "convert/outputs/audio/mp3_output.h"

#include <sndfile.h>

#include <array>

#include "core/error_stop.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/mp3/lame_library.h"
#include "convert/outputs/mp3/mp3_encoder.h"
#include "convert/outputs/mp3/mp3_pieces.h"
#include "convert/outputs/sndfile/sndfile_output.h"
#include "convert/sound/tone_renderer.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".mp3"};
// LAME encodes these rates only.
constexpr std::array<int, 9> kRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array kSettings{
    SettingRow{Setting::kTone, kToneRange, {}}, SettingRow{Setting::kRate, kRateRange, kRates},
    SettingRow{Setting::kRise, kRiseRange, {}},
    SettingRow{Setting::kBitrate, {8, 320, kDefaultBitrateKbps}, {}}};

// libmp3lame, or the error stop that says it cannot be loaded.
const LameLibrary& LoadedLame(const std::string& where) {
  std::string why;
  const LameLibrary* library = Lame(&why);
  if (library == nullptr) throw IllegalFunctionCall(where + " (libmp3lame: " + why + ")");
  return *library;
}

// Pieces join only with the gapless tag or with the encoder's delay left
// out of the opening silence, and they are cut in the silence between
// signs, which must hold the join: then every piece ends within a sign's
// length of its target, and memory stays bounded.
bool CutsCleanly(const LameLibrary& lame, const Mp3Plan& plan, const EncoderInputs& inputs) {
  if (!plan.tagged && plan.dropped == 0) return false;
  return SilenceBetweenSigns(inputs) >=
         Mp3CutSilence(lame, inputs.settings.sample_rate, plan.bitrate_kbps);
}

// The plan follows the opening silence, before the first tone's rise,
// which the encoder's delay may be taken out of; the recording is encoded
// in pieces where it can be cut cleanly and there is more than one job.
std::unique_ptr<PcmEncoder> MakeMp3Encoder(const EncoderInputs& inputs) {
  const LameLibrary& lame = LoadedLame(inputs.where);
  const AudioSettings& settings = inputs.settings;
  const Mp3Plan plan = PlanMp3(lame, settings.sample_rate, settings.bitrate_kbps,
                               inputs.renderer.LeadingSilence(inputs.timing));
  if (inputs.jobs > 1 && CutsCleanly(lame, plan, inputs)) {
    try {
      return std::make_unique<Mp3PieceEncoder>(lame, settings.sample_rate, plan, settings.title,
                                               inputs.sink, inputs.where, inputs.jobs,
                                               settings.comment, settings.set);
    } catch (const PieceWorkers::NoThreads&) {
      // No room for another thread: the same file, on this one.
    }
  }
  return std::make_unique<Mp3Encoder>(lame, settings.sample_rate, plan, settings.title, inputs.sink,
                                      inputs.where, settings.comment, settings.set);
}

constexpr SndfileCodec kCodec{"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, MakeMp3Encoder};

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
  return MakeSndfileWriter(kCodec, inputs);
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
