#include "convert/convert_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/error_stop.h"
#include "core/printable.h"
#include "convert/files/file_names.h"
#include "convert/morse/morse_keying.h"
#include "convert/files/output_file.h"
#include "convert/captions/caption_track.h"
#include "convert/speech/speech_track.h"
#include "convert/sound/tone_shape.h"
#include "convert/outputs/output_table.h"
#include "core/program_end.h"
#include "convert/files/stream_sink.h"
#include "convert/timing/timing.h"

namespace morsemid {
namespace {

// Passes everything on; each time the text tells how far keying has come,
// the output says too how much playing time it has laid down, and once
// more when the last gap is laid down.
class ProgressReporter : public ConversionListener {
 public:
  ProgressReporter(ConversionListener& listener, const OutputWriter& writer)
      : listener_(listener), writer_(writer) {}

  void TextRead() override { listener_.TextRead(); }
  void Keyed(std::string_view sign) override { listener_.Keyed(sign); }
  bool HearsSigns() const override { return listener_.HearsSigns(); }
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    done_ = done_bytes;
    total_ = total_bytes;
    Report();
  }
  void TextKeyed() override {
    Report();
    listener_.TextKeyed();
  }

 private:
  void Report() {
    listener_.LaidDown(writer_.seconds());
    listener_.Progress(done_, total_);
  }

  ConversionListener& listener_;
  const OutputWriter& writer_;
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
};

// The pipeline: the source yields the prepared text piece by piece, and
// each piece is keyed into `writer`; the listener hears how far the text
// has come after each. Each word is keyed `repeat` times. With `speech`
// (which `writer` is, or stands before), the last word is said after the
// closing gap.
void KeyText(TextSource& text, TimelineWriter& writer, ConversionListener& listener,
             LeftOutReport& left_out, int repeat, const SpeedCurve* curve,
             SpeechTrack* speech = nullptr) {
  Keyer keyer(writer, listener, curve);
  RepeatedWords repeated(repeat);
  text.Begin(left_out);
  std::string prepared;
  std::uint64_t reported = 0;
  while (text.Next(prepared)) {
    KeySigns(repeated.Next(prepared), text.alphabet(), keyer);
    if (text.done() != reported) {
      reported = text.done();
      listener.Progress(reported, text.size());
    }
  }
  KeySigns(repeated.Rest(), text.alphabet(), keyer);
  keyer.Finish();
  if (speech != nullptr) speech->Finish();
}

// What stands between the keyer and the output's writer: the captions
// (hearing the echo of the signs) and, before them, the spoken words.
struct Tracks {
  Tracks(TimelineWriter& writer, ConversionListener& hears) : into(&writer), listener(&hears) {}
  std::optional<CaptionTrack> captions;
  std::optional<SpeechTrack> speech;
  TimelineWriter* into = nullptr;
  ConversionListener* listener = nullptr;
};

void StartTracks(const ConversionRequest& request, const Timing& timing, ByteSink* captions,
                 SpokenWords* spoken, int repeat, Tracks& tracks) {
  if (captions != nullptr) {
    tracks.captions.emplace(*tracks.into, *tracks.listener, timing, *request.captions,
                            request.captions_delay, *captions);
    tracks.into = &*tracks.captions;
    tracks.listener = &*tracks.captions;
  }
  if (spoken != nullptr) {
    tracks.speech.emplace(*tracks.into, *tracks.listener, timing, *spoken, repeat);
    tracks.into = &*tracks.speech;
    tracks.listener = &*tracks.speech;
  }
}

// Keys the text into `into` (the output's writer, or what stands before
// it) as the listener watches; `output` tells how much it has laid down.
void KeyInput(TextSource& text, Tracks& tracks, const OutputWriter& output,
              LeftOutReport& left_out, int repeat, const SpeedCurve* curve) {
  ProgressReporter reporter(*tracks.listener, output);
  reporter.TextRead();
  KeyText(text, *tracks.into, reporter, left_out, repeat, curve,
          tracks.speech ? &*tracks.speech : nullptr);
  reporter.TextKeyed();
  if (tracks.captions) tracks.captions->Finish();
}

// While the text is keyed beforehand (its lengths counted, a long MIDI
// file measured), the listener hears that nothing is keyed yet, as often
// as it would hear of progress: its watcher may stop the conversion then
// too.
class StillCounting : public ConversionListener {
 public:
  explicit StillCounting(ConversionListener& listener) : listener_(listener) {}
  bool HearsSigns() const override { return false; }
  void Progress(std::uint64_t, std::uint64_t total_bytes) override {
    listener_.Progress(0, total_bytes);
  }

 private:
  ConversionListener& listener_;
};

// The text as the request names it: a file, the standard input, words, a
// lesson.
TextSource OpenText(const ConversionRequest& request, const std::string& input_path) {
  return request.origin->open(request.reading, input_path, request.input_name, request.words);
}


// The output is created before the input is read, so a missing input is
// reported after the output was created; the handler makes its writer
// once the text is open, and the writer lays the output down as the text
// is keyed.
OutputFigures WriteOutput(const ConversionRequest& request, const OutputHandler& handler,
                          const std::string& input_path, const OutputTarget& target,
                          ConversionListener& listener, LeftOutReport& left_out,
                          ByteSink* captions = nullptr) {
  std::optional<TextSource> opened;
  TextSource& text = request.open_text != nullptr ? *request.open_text
                                                  : opened.emplace(OpenText(request, input_path));
  WriterInputs inputs;
  inputs.timing = TimingFor(request.speed());
  // Each word is synthesised once, for the counts beforehand and the output.
  SpokenWords* const speaking =
      request.speech ? &SpokenWords::For(*request.speech, request.settings.sample_rate, kTonePeak)
                     : nullptr;
  const int repeat = request.repeat;
  // A speed that changes along the text is laid over the whole timeline,
  // counted first; every keying of it follows the same curve. It runs
  // along the Morse as the keyer lays it, the spoken words left out.
  std::optional<SpeedCurve> curve;
  if (request.ramp) {
    curve.emplace(SpeedCurve::Surveyed(
        inputs.timing, *request.ramp,
        [&text, &listener, repeat](TimelineWriter& writer, const SpeedCurve* along) {
          StillCounting counting(listener);
          LeftOutReport not_reported;
          KeyText(text, writer, counting, not_reported, repeat, along);
        }));
    inputs.timing = curve->timing();
    inputs.speed_changes = true;
  }
  const SpeedCurve* const along = curve ? &*curve : nullptr;
  inputs.settings = request.settings;
  inputs.settings.title = request.title.empty() ? TitleOf(request, input_path) : request.title;
  inputs.settings.speed_label = SpeedLabel(request.speed());
  inputs.target = target;
  inputs.text_bytes = text.size();
  inputs.text_name = request.input_name;
  inputs.key_beforehand = [&text, &listener, &inputs, speaking, repeat,
                           along](TimelineWriter& writer) {
    StillCounting counting(listener);
    LeftOutReport not_reported;
    Tracks tracks(writer, counting);
    StartTracks({}, inputs.timing, nullptr, speaking, repeat, tracks);
    KeyText(text, *tracks.into, *tracks.listener, not_reported, repeat, along,
            tracks.speech ? &*tracks.speech : nullptr);
  };
  const std::unique_ptr<OutputWriter> writer = handler.make(inputs);
  // An output that plays may ask for the text again (a replay): it is
  // read afresh from its start.
  std::optional<TextSource> again;
  TextSource* keyed = &text;
  for (;;) {
    try {
      Tracks tracks(*writer, writer->Heard(listener));
      StartTracks(request, inputs.timing, captions, speaking, request.repeat, tracks);
      KeyInput(*keyed, tracks, *writer, left_out, request.repeat, along);
      return writer->Finish();
    } catch (const KeyingRestart&) {
      again.reset();
      again.emplace(OpenText(request, input_path));
      keyed = &*again;
      left_out = {};
    }
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}


// The output's path and the text's, each as its folder spells it: one
// listing serves both when they lie in the same folder.
std::pair<std::string, std::string> OutputAndInputPaths(const ConversionRequest& request) {
  const bool text_file = request.origin->names_a_file;
  std::vector<NameToResolve> names;
  if (!request.output_named) names.push_back({request.output_name, ""});
  if (text_file) names.push_back({request.input_name, request.input_as_typed});
  const std::vector<std::string> resolved = ResolveNames(names);
  auto next = resolved.begin();
  std::string output = request.output_named ? request.output_name : *next++;
  std::string input = text_file ? *next : request.input_name;
  return {std::move(output), std::move(input)};
}

void TakeFigures(const OutputFigures& figures, ConversionResult& result) {
  if (figures.bytes <= UINT32_MAX) result.length = static_cast<std::uint32_t>(figures.bytes);
  result.last_status_position = figures.last_status_position;
  result.audio = figures.audio;
}

// `-o -`: the output onto the standard output, in order, every length
// known before the first byte (the handler keys the text once beforehand
// where it needs them).
ConversionResult ConvertToStandardOutput(const ConversionRequest& request,
                                         ConversionListener& listener) {
  const std::string shown_name = std::string("the ") + kStandardOutputName;
  StreamSink sink(STDOUT_FILENO, shown_name, true);
  ConversionResult result = ConvertText(request, sink, listener, {STDOUT_FILENO, shown_name, true});
  sink.Flush();
  result.output_path = kStandardOutputName;
  return result;
}

// The file of a conversion that is played as well: written at full speed
// beside the playing, and held back, uncommitted, until the playing has
// ended well. A playing that stops (Esc, Ctrl+C, the server gone) stops
// the file too, and nothing is replaced.
class FileBesidePlaying : public ConversionListener {
 public:
  // The signs are echoed as they are heard, by the playing.
  bool HearsSigns() const override { return false; }
  // The file's keying is done: it waits for the playing's end, and goes
  // on to commit the file only if the playing ended well.
  void TextKeyed() override {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return played_ || stopped_; });
    if (stopped_) throw ProgramEnd{kExitNormal};
  }
  void Progress(std::uint64_t, std::uint64_t) override {
    std::lock_guard lock(mutex_);
    if (stopped_) throw ProgramEnd{kExitNormal};
  }
  void End(bool played) {
    std::lock_guard lock(mutex_);
    (played ? played_ : stopped_) = true;
    ended_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool played_ = false;
  bool stopped_ = false;
};

ConversionResult PlayBeside(const ConversionRequest& request, ConversionListener& listener,
                            std::span<const FileBeside> beside) {
  ConversionRequest file_request = request;
  file_request.play = false;
  FileBesidePlaying file_beside;
  ConversionResult result;
  std::exception_ptr file_failure;
  std::thread file([&] {
    try {
      result = ConvertFile(file_request, file_beside, beside);
    } catch (...) {
      file_failure = std::current_exception();
    }
  });
  try {
    ConversionRequest play_request = request;
    play_request.format = &OutputThat(&OutputHandler::plays_live);
    PlayText(play_request, listener);
  } catch (...) {
    file_beside.End(false);
    file.join();
    throw;
  }
  file_beside.End(true);
  file.join();
  if (file_failure) std::rethrow_exception(file_failure);
  return result;
}

}  // namespace

// A lesson's title is its name, "KOCH 5 [20 WPM]", as a file's is.
std::string TitleOf(const ConversionRequest& request, const std::string& input_path) {
  return request.origin->titled_by_words ? AudioTitleOfWords(request.words, request.speed())
                                              : AudioTitle(input_path, request.speed());
}

std::string InputPath(const ConversionRequest& request) {
  if (!request.origin->names_a_file) return request.input_name;
  return ResolveName(request.input_name, request.input_as_typed);
}

std::string AudioTitle(const std::string& input_path, const KeyingSpeed& speed) {
  // A player shows the tag as it stands: no control character of a file
  // name reaches it.
  return ControlsReplaced(BaseName(input_path)) + " [" + SpeedSummary(speed) + "]";
}

std::string FirstWords(std::string_view words, std::size_t most) {
  // Characters are counted as UTF-8 code points: a byte that continues one
  // is not a character of its own.
  const auto starts_character = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  const auto characters = [&](std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_character));
  };
  std::string first;
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t start = words.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(words.find_first_of(" \t\r\n", start), words.size());
    const std::string_view word = words.substr(start, end - start);
    const std::size_t length = characters(word);
    if (first.empty() && length > most) {
      std::size_t cut = 0;
      for (std::size_t kept = 0; cut < word.size(); ++cut) {
        if (starts_character(word[cut]) && kept++ == most) break;
      }
      return std::string(word.substr(0, cut));
    }
    if (used + (first.empty() ? 0 : 1) + length > most) break;
    if (!first.empty()) first += ' ';
    first += word;
    used += (used == 0 ? 0 : 1) + length;
    at = end;
  }
  return first;
}

std::string AudioTitleOfWords(std::string_view words, const KeyingSpeed& speed) {
  return ControlsReplaced(FirstWords(words)) + " [" + SpeedSummary(speed) + "]";
}

bool WritesStandardOutput(const ConversionRequest& request) {
  return request.output_named && request.output_name == "-";
}

ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener,
                             std::span<const FileBeside> beside) {
  if (request.play) return PlayBeside(request, listener, beside);
  if (WritesStandardOutput(request)) return ConvertToStandardOutput(request, listener);
  const auto [output_path, input_path] = OutputAndInputPaths(request);
  // An output named with -o may be the text itself: replacing it would
  // lose the text the moment the conversion succeeds.
  if (request.origin->names_a_file && SameFile(output_path, input_path)) {
    throw ErrorStop("Path/File access error",
                    "while creating " + request.output_name + " (it is the text being read)");
  }
  // A text whose folder is missing is said as the text's, not as the
  // output's that lies in the same missing folder; any other failure of
  // the output comes first, as before anything is read.
  if (struct stat folder {}; request.origin->names_a_file &&
                             stat(ParentDirectory(input_path).c_str(), &folder) != 0) {
    throw PathErrorStop(errno, input_path, "while reading " + request.input_name);
  }
  // No file of the run may be another: the captions replacing the audio,
  // the key the MIDI file, or either the word list they were made from.
  // The output's temporary file has no name yet (or a hidden one that goes
  // with it): made first, it tells where the output's links lead, and the
  // captions' name with it.
  OutputFile file(output_path, request.output_name);
  std::vector<RunFile> run_files = {
      {(request.output_named ? "-o " : "the output ") + request.output_name, output_path, true}};
  const std::optional<std::string> captions_path =
      request.captions ? std::optional(CaptionPathFor(file.path(), *request.captions)) : std::nullopt;
  if (captions_path) run_files.push_back({"the captions " + *captions_path, *captions_path, true});
  for (const FileBeside& other : beside) run_files.push_back({other.label, other.file->path(), true});
  if (request.origin->names_a_file) run_files.push_back({"the text " + input_path, input_path, false});
  run_files.insert(run_files.end(), request.files_read.begin(), request.files_read.end());
  CheckNoClash(run_files);
  // The captions are written under a temporary name as the output is, and
  // put in place with it.
  std::optional<OutputFile> captions;
  if (captions_path) captions.emplace(*captions_path, *captions_path);
  ConversionResult result;
  const OutputTarget target{&file, file.descriptor(), nullptr, request.output_name};
  TakeFigures(WriteOutput(request, *request.format, input_path, target, listener, result.left_out,
                          captions ? &*captions : nullptr),
              result);
  std::vector<OutputFile*> set = {&file};
  if (captions) set.push_back(&*captions);
  for (const FileBeside& other : beside) set.push_back(other.file);
  CommitTogether(set);
  if (captions) result.captions_path = captions->path();
  result.input_path = input_path;
  result.output_path = file.path();
  return result;
}

LeftOutReport PrintFile(const ConversionRequest& request, std::ostream& out,
                        ConversionListener& listener) {
  LeftOutReport left_out;
  const OutputTarget target{nullptr, -1, &out, "standard output"};
  WriteOutput(request, OutputThat(&OutputHandler::prints), InputPath(request), target, listener, left_out);
  return left_out;
}

LeftOutReport PlayText(const ConversionRequest& request, ConversionListener& listener) {
  LeftOutReport left_out;
  const OutputTarget target{nullptr, -1, nullptr, "the sound server"};
  WriteOutput(request, OutputThat(&OutputHandler::plays_live), InputPath(request), target, listener, left_out);
  return left_out;
}

ConversionResult ConvertText(const ConversionRequest& request, ByteSink& sink,
                             ConversionListener& listener, const SinkPlace& place) {
  const std::string input_path = InputPath(request);
  const OutputTarget target{&sink, place.fd, nullptr,
                            place.shown_name.empty() ? request.output_name : place.shown_name, place.in_order};
  ConversionResult result;
  TakeFigures(WriteOutput(request, *request.format, input_path, target, listener, result.left_out), result);
  result.input_path = input_path;
  return result;
}

}  // namespace morsemid
