#include "convert/convert_file.h"

#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/midi_writer.h"
#include "convert/morse_keying.h"
#include "convert/output_file.h"
#include "convert/text_preparation.h"
#include "convert/timing.h"

namespace morsemid {
namespace {

// The file is laid down in order: the header goes out before the input is
// read, so a missing input is reported after the output was created.
std::uint32_t WriteMidiFile(const ConversionRequest& request, const std::string& input_path,
                            ByteSink& sink, ConversionListener& listener) {
  const Timing timing = StandardTiming(request.wpm);
  MidiWriter writer(sink, timing, HeaderForSpeed(request.wpm));
  const PreparedText prepared = PrepareText(ReadTextFileAt(input_path, request.input_name));
  listener.TextRead();
  KeyText(prepared, writer, listener);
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
  const std::uint32_t length = WriteMidiFile(request, input_path, file, listener);
  file.Commit();
  return {length, input_path, file.path()};
}

std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener) {
  return WriteMidiFile(request, InputPath(request), sink, listener);
}

}  // namespace morsemid
