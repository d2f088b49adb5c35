#include "convert/convert_file.h"

#include "console/error_stop.h"
#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/midi_writer.h"
#include "convert/morse_keying.h"
#include "convert/output_file.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"

namespace morsemid {
namespace {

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

// The file is laid down in order: the output is created before the input
// is read, so a missing input is reported after the output was created.
// A text so long that its file might pass 4 GiB is keyed once into nothing
// first: a file that would is the error stop "Overflow" before any of it
// is written.
std::uint32_t WriteMidiFile(const ConversionRequest& request, const std::string& input_path,
                            ByteSink& sink, ConversionListener& listener, LeftOutReport& left_out) {
  const Timing timing = StandardTiming(request.wpm);
  const std::string header = HeaderForSpeed(request.wpm);
  TextSource text(request.reading, input_path, request.input_name);
  if (text.size() > TextBytesSurelyWithinAMidiFile()) {
    MeasuringSink nowhere;
    MidiWriter measure(nowhere, timing, header);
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
  MidiWriter writer(sink, timing, header);
  listener.TextRead();
  Keyer keyer(writer, listener);
  text.Key(keyer, listener, left_out);
  keyer.Finish();
  listener.TextKeyed();
  const std::uint32_t length = writer.Finish();
  listener.MidiFinished(LastStatusPosition(length));
  return length;
}

std::string InputPath(const ConversionRequest& request) {
  return ResolveName(request.input_name, request.input_as_typed);
}

}  // namespace

ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener) {
  // The header needs a valid speed: checked before anything is created.
  (void)HeaderForSpeed(request.wpm);
  OutputFile file(ResolveName(request.output_name), request.output_name);
  const std::string input_path = InputPath(request);
  LeftOutReport left_out;
  const std::uint32_t length = WriteMidiFile(request, input_path, file, listener, left_out);
  file.Commit();
  return {length, input_path, file.path(), std::move(left_out)};
}

std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener, LeftOutReport* left_out) {
  LeftOutReport not_asked_for;
  return WriteMidiFile(request, InputPath(request), sink, listener,
                       left_out != nullptr ? *left_out : not_asked_for);
}

}  // namespace morsemid
