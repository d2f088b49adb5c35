#include "convert/outputs/midi/midi_output.h"

#include <array>

#include "core/error_stop.h"
#include "convert/midi/midi_file.h"
#include "convert/midi/midi_header.h"
#include "convert/outputs/midi/midi_writer.h"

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

// The length of the MIDI file of the text, keyed once into nothing: a
// file that would pass 4 GiB is the error stop "Overflow" before any of it
// is written.
std::uint32_t MeasureMidiFile(const WriterInputs& inputs, const std::string& header,
                              std::uint8_t key) {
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
  return measure.Finish();
}

// The length the file will have, where it must be known before the first
// byte: written in order (a pipe), the track length goes out with the
// header and the last event is held back to go out as its note-off. A
// text so long that its file might pass 4 GiB is measured too, to refuse
// it before anything is written.
std::optional<std::uint32_t> KnownLength(const WriterInputs& inputs, const std::string& header,
                                         std::uint8_t key) {
  if (!inputs.key_beforehand) return std::nullopt;
  if (inputs.target.in_order) return MeasureMidiFile(inputs, header, key);
  if (inputs.text_bytes > TextBytesSurelyWithinAMidiFile(inputs.speed_changes)) {
    MeasureMidiFile(inputs, header, key);
  }
  return std::nullopt;
}

// The MIDI writer as an output: the file is laid down in order, the header
// when it is made.
class MidiOutputWriter : public OutputWriter {
 public:
  MidiOutputWriter(ByteSink& sink, const Timing& timing, const std::string& header,
                   std::uint8_t key, std::optional<std::uint32_t> known_length)
      : writer_(sink, timing, header, key, MidiWriter::kMaxFileBytes, known_length) {}

  void Write(std::span<const Stretch> stretches) override { writer_.Write(stretches); }
  void ChangeUnit(std::int64_t unit_microseconds) override { writer_.ChangeUnit(unit_microseconds); }
  double seconds() const override { return writer_.seconds(); }
  OutputFigures Finish() override {
    const std::uint32_t length = writer_.Finish();
    OutputFigures figures;
    figures.bytes = length;
    figures.last_status_position = LastStatusPosition(length);
    return figures;
  }

 private:
  MidiWriter writer_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  if (inputs.target.sink == nullptr) {
    throw IllegalFunctionCall("while creating " + inputs.target.shown_name + " (no file to write)");
  }
  const std::string header =
      MidiHeader(inputs.timing.unit_microseconds, inputs.settings.speed_label);
  const std::uint8_t key = MidiKeyForTone(inputs.settings.tone_hz);
  const std::optional<std::uint32_t> known_length = KnownLength(inputs, header, key);
  return std::make_unique<MidiOutputWriter>(*inputs.target.sink, inputs.timing, header, key,
                                            known_length);
}

constexpr OutputHandler kHandler{
    .name = "mid",
    .extensions = kExtensions,
    .description = "MIDI",
    .help = "a Standard MIDI File (the default)",
    .settings = kSettings,
    .streams = true,
    .is_default = true,
    .shown_as = "MIDI",
    .make = Make,
};

}  // namespace

const OutputHandler& MidiOutput() { return kHandler; }

}  // namespace morsemid
