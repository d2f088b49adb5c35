#include "convert/outputs/midi/midi_output.h"

#include <array>

#include "core/error_stop.h"
#include "convert/midi_file.h"
#include "convert/midi_header.h"
#include "convert/outputs/midi/midi_writer.h"
#include "convert/text_source.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".mid"};
// In a MIDI file the tone picks the nearest key.
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}}};

// A sink that only counts: a long text is keyed into it first when its
// file could pass what a MIDI file can hold.
class MeasuringSink : public ByteSink {
 public:
  void Append(std::string_view bytes) override { length_ += bytes.size(); }
  std::uint32_t Length() const override { return static_cast<std::uint32_t>(length_); }
  void WriteAt(std::uint32_t, std::string_view) override {}

 private:
  std::uint64_t length_ = 0;
};

// A text so long that its MIDI file might pass 4 GiB is keyed once into
// nothing first: a file that would is the error stop "Overflow" before any
// of it is written.
void CheckMidiLength(const WriterInputs& inputs, const std::string& header, std::uint8_t key) {
  if (inputs.text_bytes <= TextBytesSurelyWithinAMidiFile() || !inputs.key_beforehand) return;
  MeasuringSink nowhere;
  MidiWriter measure(nowhere, inputs.timing, header, key);
  try {
    inputs.key_beforehand(measure);
  } catch (const ErrorStop& stop) {
    if (stop.message() != kOverflow) throw;
    throw ErrorStop(kOverflow, "while reading " + inputs.text_name + " (its MIDI file would pass " +
                                   std::to_string(MidiWriter::kMaxFileBytes) +
                                   " bytes, the most a MIDI file holds)");
  }
}

// The MIDI writer as an output: the file is laid down in order, the header
// when it is made.
class MidiOutputWriter : public OutputWriter {
 public:
  MidiOutputWriter(ByteSink& sink, const Timing& timing, const std::string& header,
                   std::uint8_t key)
      : writer_(sink, timing, header, key), clock_(timing) {}

  void Write(std::span<const Stretch> stretches) override {
    writer_.Write(stretches);
    clock_.Advance(stretches);
  }
  double seconds() const override { return clock_.seconds(); }
  OutputFigures Finish() override {
    const std::uint32_t length = writer_.Finish();
    OutputFigures figures;
    figures.bytes = length;
    figures.last_status_position = LastStatusPosition(length);
    return figures;
  }

 private:
  MidiWriter writer_;
  PlayingClock clock_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  if (inputs.target.sink == nullptr) {
    throw IllegalFunctionCall("while creating " + inputs.target.shown_name + " (no file to write)");
  }
  const std::string header =
      MidiHeader(inputs.timing.unit_microseconds, inputs.settings.speed_label);
  const std::uint8_t key = MidiKeyForTone(inputs.settings.tone_hz);
  CheckMidiLength(inputs, header, key);
  return std::make_unique<MidiOutputWriter>(*inputs.target.sink, inputs.timing, header, key);
}

constexpr OutputHandler kHandler{
    .name = "mid",
    .extensions = kExtensions,
    .description = "MIDI",
    .help = "a Standard MIDI File (the default)",
    .settings = kSettings,
    .shown_as = "MIDI",
    .make = Make,
};

}  // namespace

const OutputHandler& MidiOutput() { return kHandler; }

}  // namespace morsemid
