#include "convert/convert_file.h"

#include <sys/stat.h>

#include <algorithm>

#include "console/error_stop.h"
#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/midi_header.h"
#include "convert/midi_writer.h"
#include "convert/morse_keying.h"
#include "convert/morse_print_writer.h"
#include "convert/output_file.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"

namespace morsemid {
namespace {

// How often, in bytes of the prepared text, the listener hears how far
// keying has come.
constexpr std::uint64_t kProgressStep = 64;

// Passes everything on, and tells the listener now and then how much of
// the text is keyed (and, for audio, how much is recorded).
class ProgressReporter : public ConversionListener {
 public:
  ProgressReporter(ConversionListener& listener, std::uint64_t total, const AudioWriter* audio,
                   int sample_rate)
      : listener_(listener), total_(total), audio_(audio), sample_rate_(sample_rate) {}

  void TextRead() override { listener_.TextRead(); }
  void Keyed(std::string_view sign) override {
    listener_.Keyed(sign);
    done_ += sign.size();
    if (done_ >= next_report_) {
      Report();
      next_report_ = done_ + kProgressStep;
    }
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
    listener_.Progress(std::min(done_, total_), total_);
  }

  ConversionListener& listener_;
  std::uint64_t total_;
  const AudioWriter* audio_;
  int sample_rate_;
  std::uint64_t done_ = 0;
  std::uint64_t next_report_ = kProgressStep;
};

// Reads and prepares the input, then keys it into `writer`.
void KeyInput(const ConversionRequest& request, const std::string& input_path,
              TimelineWriter& writer, const AudioWriter* audio, ConversionListener& listener) {
  const PreparedText prepared = PrepareText(ReadTextFileAt(input_path, request.input_name));
  ProgressReporter reporter(listener, prepared.size(), audio, request.audio.sample_rate);
  reporter.TextRead();
  KeyText(prepared, writer, reporter);
  reporter.TextKeyed();
}

std::uint8_t MidiKeyOf(const ConversionRequest& request) {
  return MidiKeyForTone(request.audio.tone_hz);
}

// The file is laid down in order: the header goes out before the input is
// read, so a missing input is reported after the output was created.
std::uint32_t WriteMidiFile(const ConversionRequest& request, const std::string& input_path,
                            ByteSink& sink, ConversionListener& listener) {
  const KeyingSpeed speed = request.speed();
  const Timing timing = TimingFor(speed);
  MidiWriter writer(sink, timing, MidiHeader(timing.unit_microseconds, SpeedLabel(speed)),
                    MidiKeyOf(request));
  KeyInput(request, input_path, writer, nullptr, listener);
  const std::uint32_t length = writer.Finish();
  listener.MidiFinished(LastStatusPosition(length));
  return length;
}

AudioSummary WriteAudioFile(const ConversionRequest& request, const std::string& input_path,
                            const OutputFile& file, ConversionListener& listener) {
  AudioSettings settings = request.audio;
  settings.format = request.format;
  settings.title = AudioTitle(input_path, request.speed());
  AudioWriter writer(TimingFor(request.speed()), settings, file.descriptor(),
                     request.output_name);
  KeyInput(request, input_path, writer, &writer, listener);
  return writer.Finish();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string InputPath(const ConversionRequest& request) {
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
  if (SameFile(output_path, InputPath(request))) {
    throw ErrorStop("Path/File access error",
                    "while creating " + request.output_name + " (it is the text being read)");
  }
  OutputFile file(output_path, request.output_name);
  const std::string input_path = InputPath(request);
  ConversionResult result;
  if (request.format->is_midi()) {
    result.length = WriteMidiFile(request, input_path, file, listener);
  } else {
    result.audio = WriteAudioFile(request, input_path, file, listener);
  }
  file.Commit();
  result.input_path = input_path;
  result.output_path = file.path();
  return result;
}

void PrintFile(const ConversionRequest& request, std::ostream& out, ConversionListener& listener) {
  MorsePrintWriter writer(out);
  KeyInput(request, InputPath(request), writer, nullptr, listener);
  writer.Finish();
}

std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener) {
  return WriteMidiFile(request, InputPath(request), sink, listener);
}

}  // namespace morsemid
