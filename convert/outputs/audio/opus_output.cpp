#include "convert/outputs/audio/opus_output.h"

#include <sndfile.h>

#include <array>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/opus/opus_encoder.h"
#include "convert/outputs/opus/opus_library.h"
#include "convert/outputs/opus/opus_pieces.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// Its file is an Ogg file: named .opus as a rule, .ogg where a player asks.
constexpr std::array<std::string_view, 2> kExtensions{".opus", ".ogg"};
// Opus works at five rates only; its bitrates for one channel: 6 to 256
// kbit/s.
constexpr std::array<int, 5> kRates{8000, 12000, 16000, 24000, 48000};
constexpr std::array kSettings{
    SettingRow{Setting::kTone, kToneRange, {}}, SettingRow{Setting::kRate, kRateRange, kRates},
    SettingRow{Setting::kRise, kRiseRange, {}},
    SettingRow{Setting::kBitrate, {6, 256, kDefaultBitrateKbps}, {}}};

// The recording is encoded in pieces where it can be cut cleanly and there
// is more than one job; a minute or less is one piece all the same.
std::unique_ptr<PcmEncoder> MakeOpusEncoder(const EncoderInputs& inputs) {
  std::string why;
  const OpusLibrary* opus = Opus(&why);
  const OggLibrary* ogg = opus != nullptr ? Ogg(&why) : nullptr;
  if (opus == nullptr || ogg == nullptr) {
    throw IllegalFunctionCall(inputs.where + " (" + why + ")");
  }
  const AudioSettings& settings = inputs.settings;
  const OpusPlan plan = PlanOpus(*opus, settings.sample_rate, settings.bitrate_kbps);
  // Pieces are cut in the silence between signs, which must hold the
  // seam: then every piece ends within a sign's length of its target, and
  // memory stays bounded.
  if (inputs.jobs > 1 && SilenceBetweenSigns(inputs) >= OpusCutSilence(plan)) {
    try {
      return std::make_unique<OpusPieceEncoder>(*opus, *ogg, plan, settings.title, inputs.sink,
                                                inputs.where, inputs.jobs, settings.comment,
                                                settings.set);
    } catch (const PieceWorkers::NoThreads&) {
      // No room for another thread: the same file, on this one.
    }
  }
  return std::make_unique<OggOpusEncoder>(*opus, *ogg, plan, settings.title, inputs.sink,
                                          inputs.where, settings.comment, settings.set);
}

constexpr SndfileCodec kCodec{"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, MakeOpusEncoder};

// Ogg Opus files are written by libopus and libogg themselves: the
// packets in the program's hands for the bitrate's average, exact ends
// and encoding on every core.
std::optional<OptionProblem> Check(const OutputSettings&) {
  if (const auto why = OpusUnwritableReason()) return OptionProblem{"--format", *why};
  return std::nullopt;
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, inputs);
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
