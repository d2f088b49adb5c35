#include "convert/outputs/play/play_output.h"

#include <array>

#include "convert/outputs/play/play_writer.h"
#include "convert/outputs/play/sound_stream.h"

namespace morsemid {
namespace {

constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};

AudioSettings PlayedSettings(const OutputSettings& settings) {
  AudioSettings audio;
  audio.tone_hz = settings.tone_hz;
  audio.sample_rate = settings.sample_rate;
  audio.rise_ms = settings.rise_ms;
  audio.title = settings.title;
  return audio;
}

// Tells the listener of each sign when the player has it heard; the rest
// goes straight on.
class SoundingEcho : public ConversionListener {
 public:
  void Attach(ConversionListener& listener, PlayWriter& player) {
    listener_ = &listener;
    player_ = &player;
  }
  void TextRead() override { listener_->TextRead(); }
  void Keyed(std::string_view sign) override { player_->Keyed(sign); }
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    listener_->Progress(done_bytes, total_bytes);
  }
  void LaidDown(double seconds) override { listener_->LaidDown(seconds); }
  void TextKeyed() override { listener_->TextKeyed(); }

 private:
  ConversionListener* listener_ = nullptr;
  PlayWriter* player_ = nullptr;
};

// Hears nothing until Heard names the listener: the writer is made before
// the keying starts.
class Unheard : public ConversionListener {
 public:
  void Keyed(std::string_view sign) override {
    if (to_ != nullptr) to_->Keyed(sign);
  }
  ConversionListener* to_ = nullptr;
};

class PlayOutputWriter : public OutputWriter {
 public:
  PlayOutputWriter(const Timing& timing, const AudioSettings& settings)
      : stream_(settings.sample_rate, settings.title),
        player_(timing, settings, stream_, heard_) {}

  void Write(std::span<const Stretch> stretches) override { player_.Write(stretches); }
  double seconds() const override {
    return static_cast<double>(player_.samples()) / player_.sample_rate();
  }
  OutputFigures Finish() override {
    player_.Finish();
    return {};
  }
  ConversionListener& Heard(ConversionListener& listener) override {
    heard_.to_ = &listener;
    echo_.Attach(listener, player_);
    return echo_;
  }

 private:
  SoundStream stream_;
  Unheard heard_;
  PlayWriter player_;
  SoundingEcho echo_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  return std::make_unique<PlayOutputWriter>(inputs.timing, PlayedSettings(inputs.settings));
}

constexpr OutputHandler kHandler{
    .name = "play",
    .description = "the sound server",
    .help = "no file: play the text at once through the sound server",
    .settings = kSettings,
    .make = Make,
};

}  // namespace

const OutputHandler& PlayOutput() { return kHandler; }

}  // namespace morsemid
