#include "convert/convert_file.h"

#include <sys/stat.h>

#include <memory>

#include "core/error_stop.h"
#include "convert/file_names.h"
#include "convert/morse_keying.h"
#include "convert/output_file.h"
#include "convert/outputs/print/print_output.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"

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

// Prepares the text and keys it into `writer`, piece by piece.
void KeyInput(TextSource& text, OutputWriter& writer, ConversionListener& listener,
              LeftOutReport& left_out) {
  ProgressReporter reporter(listener, writer);
  reporter.TextRead();
  Keyer keyer(writer, reporter);
  text.Key(keyer, reporter, left_out);
  keyer.Finish();
  reporter.TextKeyed();
}

// The output is created before the input is read, so a missing input is
// reported after the output was created; the handler makes its writer
// once the text is open, and the writer lays the output down as the text
// is keyed.
OutputFigures WriteOutput(const ConversionRequest& request, const OutputHandler& handler,
                          const std::string& input_path, const OutputTarget& target,
                          ConversionListener& listener, LeftOutReport& left_out) {
  TextSource text(request.reading, input_path, request.input_name);
  WriterInputs inputs;
  inputs.timing = TimingFor(request.speed());
  inputs.settings = request.settings;
  inputs.settings.title = AudioTitle(input_path, request.speed());
  inputs.settings.speed_label = SpeedLabel(request.speed());
  inputs.target = target;
  inputs.text_bytes = text.size();
  inputs.text_name = request.input_name;
  inputs.key_beforehand = [&text](TimelineWriter& writer) {
    ConversionListener nobody;
    LeftOutReport not_reported;
    Keyer keyer(writer, nobody);
    text.Key(keyer, nobody, not_reported);
    keyer.Finish();
  };
  const std::unique_ptr<OutputWriter> writer = handler.make(inputs);
  KeyInput(text, *writer, listener, left_out);
  return writer->Finish();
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
  // The header needs a valid speed and spacing: a request that passed its
  // check has them, and nothing is created for one that did not.
  (void)TimingFor(request.speed());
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
  const OutputTarget target{&file, file.descriptor(), nullptr, request.output_name};
  const OutputFigures figures =
      WriteOutput(request, *request.format, input_path, target, listener, result.left_out);
  file.Commit();
  if (figures.bytes <= UINT32_MAX) result.length = static_cast<std::uint32_t>(figures.bytes);
  result.last_status_position = figures.last_status_position;
  result.audio = figures.audio;
  result.input_path = input_path;
  result.output_path = file.path();
  return result;
}

LeftOutReport PrintFile(const ConversionRequest& request, std::ostream& out,
                        ConversionListener& listener) {
  LeftOutReport left_out;
  const OutputTarget target{nullptr, -1, &out, "standard output"};
  WriteOutput(request, PrintOutput(), InputPath(request), target, listener, left_out);
  return left_out;
}

std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener, LeftOutReport* left_out) {
  LeftOutReport not_asked_for;
  const OutputTarget target{&sink, -1, nullptr, request.output_name};
  const OutputFigures figures =
      WriteOutput(request, *request.format, InputPath(request), target, listener,
                  left_out != nullptr ? *left_out : not_asked_for);
  return static_cast<std::uint32_t>(figures.bytes);
}

}  // namespace morsemid
