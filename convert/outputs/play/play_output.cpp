/*
 * Turns keyed Morse into sound heard at once. Make first keys the text into a counter, where it
 * can, to learn the total length, then builds a PlayOutputWriter, which passes stretches to a
 * PlayWriter that feeds a SoundStream. Signs take a detour: the keyer reports them to the
 * SoundingEcho from Heard, the player holds them, and the real listener is told once their sound
 * has been reached.
 */
#include "convert/outputs/play/play_output.h"

#include <array>
#include <optional>

#include "convert/outputs/play/play_writer.h"
#include "convert/outputs/play/sound_stream.h"
#include "convert/sound/sample_counter.h"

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
  audio.stages = settings.stages;
  return audio;
}

// Tells the listener of each sign when the player has it heard, and how
// far the sound has come; the rest goes straight on.
class SoundingEcho : public ConversionListener {
 public:
  SoundingEcho(ConversionListener& listener, PlayWriter& player)
      : listener_(listener), player_(player) {}
  void TextRead() override { listener_.TextRead(); }
  // The player stores the sign with its sample position and calls the listener's Keyed itself
  // later; passing it on here too would report it twice.
  void Keyed(std::string_view sign) override { player_.Keyed(sign); }
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    listener_.Progress(done_bytes, total_bytes);
  }
  void LaidDown(double seconds) override { listener_.LaidDown(seconds); }
  void TextKeyed() override { listener_.TextKeyed(); }

 private:
  ConversionListener& listener_;
  PlayWriter& player_;
};

class PlayOutputWriter : public OutputWriter {
 public:
  PlayOutputWriter(const Timing& timing, const AudioSettings& settings, std::int64_t total_samples)
      : stream_(settings.sample_rate, settings.title),
        player_(timing, settings, stream_, total_samples) {}

  void Write(std::span<const Stretch> stretches) override { player_.Write(stretches); }
  void ChangeUnit(std::int64_t unit_microseconds) override { player_.ChangeUnit(unit_microseconds); }
  double seconds() const override {
    return static_cast<double>(player_.samples()) / player_.sample_rate();
  }
  // The player writes silence until the last signs have been told, then drains the stream. The
  // listener is still asked during this, so KeyingRestart can leave from here as well, with the
  // player already reset for another keying. The figures stay empty, as there is no file.
  OutputFigures Finish() override {
    player_.Finish();
    return {};
  }
  // Call this before keying, as the player reports signs to the listener given here. The returned
  // echo belongs to this writer and must not be used after it.
  ConversionListener& Heard(ConversionListener& listener) override {
    player_.Hear(listener);
    echo_.emplace(listener, player_);
    return *echo_;
  }

 private:
  // Declared before the player, which writes to it: members are built in this order and destroyed
  // in reverse.
  SoundStream stream_;
  PlayWriter player_;
  std::optional<SoundingEcho> echo_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  const AudioSettings settings = PlayedSettings(inputs.settings);
  // The whole text's length, for the playing time the screen shows: the
  // text is keyed once into a counter first.
  std::int64_t total_samples = 0;
  // Without a way to key beforehand the total stays 0. The counter runs at the player's rate, so
  // 480000 samples at 16000 Hz mean 30 seconds.
  if (inputs.key_beforehand) {
    SampleCounter counter(inputs.timing, settings.sample_rate);
    inputs.key_beforehand(counter);
    total_samples = counter.samples();
  }
  return std::make_unique<PlayOutputWriter>(inputs.timing, settings, total_samples);
}

// With no extensions given, writes_file() is false and Extension() is empty, so shown_as has to
// supply the name for the speed box.
constexpr OutputHandler kHandler{
    .name = "play",
    .description = "the sound server",
    .help = "no file: play the text at once through the sound server",
    .settings = kSettings,
    .plays_live = true,
    .shown_as = "audio",
    .make = Make,
};

}  // namespace

const OutputHandler& PlayOutput() { return kHandler; }

}  // namespace morsemid
