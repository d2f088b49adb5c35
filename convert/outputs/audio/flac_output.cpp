#include "convert/outputs/audio/flac_output.h"

#include <sndfile.h>

#include <array>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/flac/flac_encoder.h"
#include "convert/outputs/flac/flac_library.h"
#include "convert/outputs/flac/flac_pieces.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".flac"};
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};

// libFLAC, or the error stop that says it cannot be loaded.
const FlacLibrary& LoadedFlac(const std::string& where) {
  std::string why;
  const FlacLibrary* library = Flac(&why);
  if (library == nullptr) throw IllegalFunctionCall(where + " (libFLAC: " + why + ")");
  return *library;
}

// In pieces on several threads where there is more than one job; a
// minute of audio or less is the first piece alone, on one of them.
std::unique_ptr<PcmEncoder> MakeFlacEncoder(const EncoderInputs& inputs) {
  const FlacLibrary& flac = LoadedFlac(inputs.where);
  const AudioSettings& settings = inputs.settings;
  if (inputs.jobs > 1 && !inputs.in_order) {
    try {
      return std::make_unique<FlacPieceEncoder>(flac, settings.sample_rate, settings.title,
                                                inputs.sink, inputs.where, inputs.jobs,
                                                settings.comment, settings.set);
    } catch (const PieceWorkers::NoThreads&) {
      // No room for another thread: the same file, on this one.
    }
  }
  return std::make_unique<FlacEncoder>(flac, settings.sample_rate, settings.title, inputs.sink,
                                       inputs.where, inputs.in_order, settings.comment,
                                       settings.set);
}

constexpr SndfileCodec kCodec{"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, MakeFlacEncoder};

// FLAC files are written by libFLAC itself, whose frames the writer needs
// in hand to encode on every core.
std::optional<OptionProblem> Check(const OutputSettings&) {
  if (const auto why = FlacUnwritableReason()) return OptionProblem{"--format", *why};
  return std::nullopt;
}

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return MakeSndfileWriter(kCodec, inputs);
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
