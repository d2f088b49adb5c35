#include "convert/convert_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "core/error_stop.h"
#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/midi_header.h"
#include "convert/midi_writer.h"
#include "convert/morse_keying.h"
#include "convert/morse_print_writer.h"
#include "convert/output_file.h"
#include "convert/output_streaming.h"
#include "convert/stream_sink.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"
#include "convert/wav_writer.h"

namespace morsemid {
namespace {

// Passes everything on; each time the text tells how far keying has come,
// an audio file says too how much it has recorded, and once more when the
// last gap is laid down.
class ProgressReporter : public ConversionListener {
 public:
  ProgressReporter(ConversionListener& listener, std::function<std::int64_t()> samples,
                   int sample_rate)
      : listener_(listener), samples_(std::move(samples)), sample_rate_(sample_rate) {}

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
    if (samples_) listener_.AudioProgress(static_cast<double>(samples_()) / sample_rate_);
    listener_.Progress(done_, total_);
  }

  ConversionListener& listener_;
  std::function<std::int64_t()> samples_;  // empty for a MIDI file
  int sample_rate_;
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
};

// The pipeline: the source yields the prepared text piece by piece, and
// each piece is keyed into `writer`; the listener hears how far the text
// has come after each.
void KeyText(TextSource& text, TimelineWriter& writer, ConversionListener& listener,
             LeftOutReport& left_out) {
  Keyer keyer(writer, listener);
  text.Begin(left_out);
  std::string prepared;
  std::uint64_t reported = 0;
  while (text.Next(prepared)) {
    KeySigns(prepared, text.alphabet(), keyer);
    if (text.done() != reported) {
      reported = text.done();
      listener.Progress(reported, text.size());
    }
  }
  keyer.Finish();
}

// Keys the text into `writer` as the listener watches; `samples` tells
// how much audio an audio writer has laid down.
void KeyInput(const ConversionRequest& request, TextSource& text, TimelineWriter& writer,
              std::function<std::int64_t()> samples, ConversionListener& listener,
              LeftOutReport& left_out) {
  ProgressReporter reporter(listener, std::move(samples), request.audio.sample_rate);
  reporter.TextRead();
  KeyText(text, writer, reporter, left_out);
  reporter.TextKeyed();
}

// The text as the request names it: a file, the standard input, words.
TextSource OpenText(const ConversionRequest& request, const std::string& input_path) {
  switch (request.origin) {
    case TextOrigin::kStandardInput:
      return TextSource::OfDescriptor(request.reading, STDIN_FILENO, request.input_name);
    case TextOrigin::kWords:
      return TextSource::OfWords(request.reading, request.words, request.input_name);
    case TextOrigin::kFile:
      break;
  }
  return TextSource(request.reading, input_path, request.input_name);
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

// The length of the MIDI file of the text, keyed once into nothing: a
// file that would pass 4 GiB is the error stop "Overflow" before any of it
// is written.
std::uint32_t MeasureMidiFile(const ConversionRequest& request, TextSource& text,
                              const Timing& timing, const std::string& header, std::uint8_t key) {
  MeasuringSink nowhere;
  MidiWriter measure(nowhere, timing, header, key);
  ConversionListener nobody;
  LeftOutReport not_reported;
  try {
    KeyText(text, measure, nobody, not_reported);
  } catch (const ErrorStop& stop) {
    if (stop.message() != kOverflow) throw;
    throw ErrorStop(kOverflow, "while reading " + request.input_name + " (its MIDI file would pass " +
                                   std::to_string(MidiWriter::kMaxFileBytes) +
                                   " bytes, the most a MIDI file holds)");
  }
  return measure.Finish();
}

// A text so long that its MIDI file might pass 4 GiB is measured first.
void CheckMidiLength(const ConversionRequest& request, TextSource& text, const Timing& timing,
                     const std::string& header, std::uint8_t key) {
  if (text.size() <= TextBytesSurelyWithinAMidiFile()) return;
  MeasureMidiFile(request, text, timing, header, key);
}

std::uint8_t MidiKeyOf(const ConversionRequest& request) {
  return MidiKeyForTone(request.audio.tone_hz);
}

// The file is laid down in order: the output is created before the input
// is read, so a missing input is reported after the output was created.
// A sink that cannot be written back into (`streamed`) gets the file with
// its lengths counted first.
std::uint32_t WriteMidiFile(const ConversionRequest& request, const std::string& input_path,
                            ByteSink& sink, ConversionListener& listener, LeftOutReport& left_out,
                            bool streamed = false) {
  const KeyingSpeed speed = request.speed();
  const Timing timing = TimingFor(speed);
  const std::string header = MidiHeader(timing.unit_microseconds, SpeedLabel(speed));
  TextSource text = OpenText(request, input_path);
  std::optional<std::uint32_t> known_length;
  if (streamed) {
    known_length = MeasureMidiFile(request, text, timing, header, MidiKeyOf(request));
  } else {
    CheckMidiLength(request, text, timing, header, MidiKeyOf(request));
  }
  MidiWriter writer(sink, timing, header, MidiKeyOf(request), MidiWriter::kMaxFileBytes, known_length);
  KeyInput(request, text, writer, nullptr, listener, left_out);
  const std::uint32_t length = writer.Finish();
  listener.MidiFinished(LastStatusPosition(length));
  return length;
}

AudioSettings AudioSettingsOf(const ConversionRequest& request, const std::string& input_path) {
  AudioSettings settings = request.audio;
  settings.format = request.format;
  settings.title = request.origin == TextOrigin::kWords
                       ? AudioTitleOfWords(request.words, request.speed())
                       : AudioTitle(input_path, request.speed());
  return settings;
}

// The WAV file, in order onto `sink`: its samples counted first, so that
// the header holds its lengths and a pipe gets the same file.
AudioSummary WriteWavFile(const ConversionRequest& request, const std::string& input_path,
                          StreamSink& sink, ConversionListener& listener, LeftOutReport& left_out) {
  TextSource text = OpenText(request, input_path);
  const AudioSettings settings = AudioSettingsOf(request, input_path);
  const Timing timing = TimingFor(request.speed());
  SampleCounter counter(timing, settings.sample_rate);
  ConversionListener nobody;
  LeftOutReport not_reported;
  KeyText(text, counter, nobody, not_reported);
  WavWriter writer(sink, timing, settings, counter.samples());
  KeyInput(request, text, writer, [&writer] { return writer.samples(); }, listener, left_out);
  const AudioSummary summary = writer.Finish();
  sink.Flush();
  return summary;
}

// An audio file libsndfile writes, into the file `fd` from its start, or
// in order onto `stream` (see SoundFileIo).
AudioSummary WriteAudioFile(const ConversionRequest& request, const std::string& input_path,
                            int fd, const std::string& shown_name, ConversionListener& listener,
                            LeftOutReport& left_out, ByteSink* stream = nullptr) {
  TextSource text = OpenText(request, input_path);
  AudioWriter writer(TimingFor(request.speed()), AudioSettingsOf(request, input_path), fd,
                     shown_name, stream);
  KeyInput(request, text, writer, [&writer] { return writer.samples(); }, listener, left_out);
  return writer.Finish();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string InputPath(const ConversionRequest& request) {
  if (request.origin != TextOrigin::kFile) return request.input_name;
  return ResolveName(request.input_name, request.input_as_typed);
}

// `-o -`: the file onto the standard output, every length counted first.
ConversionResult ConvertToStandardOutput(const ConversionRequest& request,
                                         ConversionListener& listener) {
  if (!Streams(*request.format)) {
    throw IllegalFunctionCall("while writing the " + std::string(kStandardOutputName) + " (" +
                              std::string(request.format->description) +
                              " cannot be written to a pipe)");
  }
  const std::string sink_name = std::string("the ") + kStandardOutputName;
  StreamSink sink(STDOUT_FILENO, sink_name, true);
  const std::string input_path = InputPath(request);
  ConversionResult result;
  if (request.format->is_midi()) {
    result.length = WriteMidiFile(request, input_path, sink, listener, result.left_out, true);
    sink.Flush();
  } else if (IsWavFormat(*request.format)) {
    result.audio = WriteWavFile(request, input_path, sink, listener, result.left_out);
  } else {
    result.audio = WriteAudioFile(request, input_path, STDOUT_FILENO, sink_name, listener,
                                  result.left_out, &sink);
    sink.Flush();
  }
  result.input_path = input_path;
  result.output_path = kStandardOutputName;
  return result;
}

std::string OutputPath(const ConversionRequest& request) {
  return request.output_named ? request.output_name : ResolveName(request.output_name);
}

}  // namespace

std::string AudioTitle(const std::string& input_path, const KeyingSpeed& speed) {
  return BaseName(input_path) + " [" + SpeedSummary(speed) + "]";
}

std::string AudioTitleOfWords(std::string_view words, const KeyingSpeed& speed) {
  // Characters are counted as UTF-8 code points: a byte that continues one
  // is not a character of its own.
  const auto characters = [](std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  std::string title;
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t start = words.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(words.find_first_of(" \t\r\n", start), words.size());
    const std::string_view word = words.substr(start, end - start);
    const std::size_t length = characters(word);
    if (title.empty() && length > kTitleCharacters) {
      std::size_t cut = 0;
      for (std::size_t kept = 0; cut < word.size(); ++cut) {
        if ((static_cast<unsigned char>(word[cut]) & 0xC0) != 0x80 && kept++ == kTitleCharacters) break;
      }
      title = word.substr(0, cut);
      break;
    }
    if (used + (title.empty() ? 0 : 1) + length > kTitleCharacters) break;
    if (!title.empty()) title += ' ';
    title += word;
    used += (used == 0 ? 0 : 1) + length;
    at = end;
  }
  return title + " [" + SpeedSummary(speed) + "]";
}

bool WritesStandardOutput(const ConversionRequest& request) {
  return request.output_named && request.output_name == "-";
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
  if (WritesStandardOutput(request)) return ConvertToStandardOutput(request, listener);
  const std::string output_path = OutputPath(request);
  // An output named with -o may be the text itself: replacing it would
  // lose the text the moment the conversion succeeds.
  if (request.origin == TextOrigin::kFile && SameFile(output_path, InputPath(request))) {
    throw ErrorStop("Path/File access error",
                    "while creating " + request.output_name + " (it is the text being read)");
  }
  OutputFile file(output_path, request.output_name);
  const std::string input_path = InputPath(request);
  ConversionResult result;
  if (request.format->is_midi()) {
    result.length = WriteMidiFile(request, input_path, file, listener, result.left_out);
  } else if (IsWavFormat(*request.format)) {
    // Written in order from the temporary file's start, as onto a pipe.
    StreamSink sink(file.descriptor(), request.output_name);
    result.audio = WriteWavFile(request, input_path, sink, listener, result.left_out);
  } else {
    result.audio = WriteAudioFile(request, input_path, file.descriptor(), request.output_name,
                                  listener, result.left_out);
  }
  file.Commit();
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
