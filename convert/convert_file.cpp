#include "convert/convert_file.h"

#include <sys/stat.h>

#include "core/error_stop.h"
#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/midi_header.h"
#include "convert/midi_writer.h"
#include "convert/morse_keying.h"
#include "convert/morse_print_writer.h"
#include "convert/output_file.h"
#include "convert/outputs/caption_track.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"

namespace morsemid {
namespace {

// Passes everything on; each time the text tells how far keying has come,
// an audio file says too how much it has recorded, and once more when the
// last gap is laid down.
class ProgressReporter : public ConversionListener {
 public:
  ProgressReporter(ConversionListener& listener, const AudioWriter* audio, int sample_rate)
      : listener_(listener), audio_(audio), sample_rate_(sample_rate) {}

  void TextRead() override { listener_.TextRead(); }
  void Keyed(std::string_view sign) override { listener_.Keyed(sign); }
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    done_ = done_bytes;
    total_ = total_bytes;
    Report();
  }
  void TextKeyed() override {
    Report();
    listener_.TextKeyed();
  }
  void MidiFinished(std::uint32_t last_status_position) override {
    listener_.MidiFinished(last_status_position);
  }

 private:
  void Report() {
    if (audio_ != nullptr) {
      listener_.AudioProgress(static_cast<double>(audio_->samples()) / sample_rate_);
    }
    listener_.Progress(done_, total_);
  }

  ConversionListener& listener_;
  const AudioWriter* audio_;
  int sample_rate_;
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
};

// Prepares the text and keys it into `writer`, piece by piece.
void KeyInput(const ConversionRequest& request, TextSource& text, TimelineWriter& writer,
              const AudioWriter* audio, ConversionListener& listener, LeftOutReport& left_out) {
  ProgressReporter reporter(listener, audio, request.audio.sample_rate);
  reporter.TextRead();
  Keyer keyer(writer, reporter);
  text.Key(keyer, reporter, left_out);
  keyer.Finish();
  reporter.TextKeyed();
}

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
void CheckMidiLength(const ConversionRequest& request, TextSource& text, const Timing& timing,
                     const std::string& header, std::uint8_t key) {
  if (text.size() <= TextBytesSurelyWithinAMidiFile()) return;
  MeasuringSink nowhere;
  MidiWriter measure(nowhere, timing, header, key);
  ConversionListener nobody;
  LeftOutReport not_reported;
  try {
    Keyer keyer(measure, nobody);
    text.Key(keyer, nobody, not_reported);
    keyer.Finish();
  } catch (const ErrorStop& stop) {
    if (stop.message() != kOverflow) throw;
    throw ErrorStop(kOverflow, "while reading " + request.input_name + " (its MIDI file would pass " +
                                   std::to_string(MidiWriter::kMaxFileBytes) +
                                   " bytes, the most a MIDI file holds)");
  }
}

// The text file at `input_path`, or the text the request holds.
TextSource OpenText(const ConversionRequest& request, const std::string& input_path) {
  if (request.text) return TextSource(request.reading, TextSource::InMemory{*request.text});
  return TextSource(request.reading, input_path, request.input_name);
}

std::uint8_t MidiKeyOf(const ConversionRequest& request) {
  return MidiKeyForTone(request.audio.tone_hz);
}

// The file is laid down in order: the output is created before the input
// is read, so a missing input is reported after the output was created.
std::uint32_t WriteMidiFile(const ConversionRequest& request, const std::string& input_path,
                            ByteSink& sink, ConversionListener& listener, LeftOutReport& left_out) {
  const KeyingSpeed speed = request.speed();
  const Timing timing = TimingFor(speed);
  const std::string header = MidiHeader(timing.unit_microseconds, SpeedLabel(speed));
  TextSource text = OpenText(request, input_path);
  CheckMidiLength(request, text, timing, header, MidiKeyOf(request));
  MidiWriter writer(sink, timing, header, MidiKeyOf(request));
  KeyInput(request, text, writer, nullptr, listener, left_out);
  const std::uint32_t length = writer.Finish();
  listener.MidiFinished(LastStatusPosition(length));
  return length;
}

// The audio file, and the captions into `captions` when asked for.
AudioSummary WriteAudioFile(const ConversionRequest& request, const std::string& input_path,
                            const OutputFile& file, ConversionListener& listener,
                            LeftOutReport& left_out, ByteSink* captions) {
  TextSource text = OpenText(request, input_path);
  AudioSettings settings = request.audio;
  settings.format = request.format;
  settings.title = AudioTitle(input_path, request.speed());
  AudioWriter writer(TimingFor(request.speed()), settings, file.descriptor(),
                     request.output_name);
  if (captions == nullptr) {
    KeyInput(request, text, writer, &writer, listener, left_out);
    return writer.Finish();
  }
  CaptionTrack track(writer, listener, TimingFor(request.speed()), *request.captions,
                     request.captions_delay, *captions);
  KeyInput(request, text, track, &writer, track, left_out);
  track.Finish();
  return writer.Finish();
}

// The audio file and its captions, which are written under a temporary
// name as the audio is and put in place after it.
void ConvertToAudio(const ConversionRequest& request, const std::string& input_path,
                    OutputFile& file, ConversionListener& listener, ConversionResult& result) {
  std::optional<OutputFile> captions;
  if (request.captions) {
    const std::string path = CaptionPathFor(file.path(), *request.captions);
    captions.emplace(path, path);
  }
  result.audio = WriteAudioFile(request, input_path, file, listener, result.left_out,
                                captions ? &*captions : nullptr);
  file.Commit();
  if (captions) {
    captions->Commit();
    result.captions_path = captions->path();
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string InputPath(const ConversionRequest& request) {
  if (request.text) return request.input_name;
  return ResolveName(request.input_name, request.input_as_typed);
}

std::string OutputPath(const ConversionRequest& request) {
  return request.output_named ? request.output_name : ResolveName(request.output_name);
}

}  // namespace

std::string AudioTitle(const std::string& input_path, const KeyingSpeed& speed) {
  return BaseName(input_path) + " [" + SpeedSummary(speed) + "]";
}

ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener) {
  // The header needs a valid speed and spacing, an audio file valid
  // settings: checked before anything is created.
  (void)TimingFor(request.speed());
  if (!request.format->is_midi()) {
    AudioSettings settings = request.audio;
    settings.format = request.format;
    if (const auto problem = CheckAudioSettings(settings)) {
      throw IllegalFunctionCall("while creating " + request.output_name + " (" + *problem + ")");
    }
  }
  const std::string output_path = OutputPath(request);
  // An output named with -o may be the text itself: replacing it would
  // lose the text the moment the conversion succeeds.
  if (!request.text && SameFile(output_path, InputPath(request))) {
    throw ErrorStop("Path/File access error",
                    "while creating " + request.output_name + " (it is the text being read)");
  }
  OutputFile file(output_path, request.output_name);
  const std::string input_path = InputPath(request);
  ConversionResult result;
  if (request.format->is_midi()) {
    result.length = WriteMidiFile(request, input_path, file, listener, result.left_out);
    file.Commit();
  } else {
    ConvertToAudio(request, input_path, file, listener, result);
  }
  result.input_path = input_path;
  result.output_path = file.path();
  return result;
}

LeftOutReport PrintFile(const ConversionRequest& request, std::ostream& out,
                        ConversionListener& listener) {
  TextSource text = OpenText(request, InputPath(request));
  MorsePrintWriter writer(out);
  LeftOutReport left_out;
  KeyInput(request, text, writer, nullptr, listener, left_out);
  writer.Finish();
  return left_out;
}

std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener, LeftOutReport* left_out) {
  LeftOutReport not_asked_for;
  return WriteMidiFile(request, InputPath(request), sink, listener,
                       left_out != nullptr ? *left_out : not_asked_for);
}

}  // namespace morsemid
