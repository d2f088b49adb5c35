#include "convert/convert_file.h"

#include "console/code_page.h"
#include "convert/file_names.h"
#include "convert/midi_file.h"
#include "convert/morse_keying.h"
#include "convert/output_file.h"
#include "convert/text_preparation.h"

namespace morsemid {
namespace {

// The file is laid down in order: the header goes out before the input is
// read, so a missing input is reported after the output was created.
std::uint32_t WriteMidiFile(Screen& screen, const std::string& header,
                            const std::string& input_name, ByteSink& sink) {
  sink.Append(header);
  const PreparedText prepared = PrepareText(ReadTextFile(input_name));
  screen.LineEnd();
  KeyText(prepared, sink, screen);
  return FinishMidiFile(sink, screen);
}

}  // namespace

ConversionResult ConvertFile(Screen& screen, const std::string& input_name,
                             const std::string& output_name, int wpm) {
  const std::string header = HeaderForSpeed(wpm);
  OutputFile file(ResolveName(output_name), output_name);
  const std::uint32_t length = WriteMidiFile(screen, header, input_name, file);
  file.Commit();
  return {length, file.path()};
}

std::uint32_t ConvertText(Screen& screen, const std::string& input_name, ByteSink& sink, int wpm) {
  return WriteMidiFile(screen, HeaderForSpeed(wpm), input_name, sink);
}

void ShowCompletionNotice(Screen& screen) {
  screen.SetColours(0, 7);
  screen.MoveCursor(Screen::kRows, 1);
  // 80 blanks leave the cursor waiting at the end of row 25: no scroll.
  screen.PrintText(std::string(Screen::kColumns, ' '));
  screen.MoveCursor(Screen::kRows, 30);
  screen.SetColours(11, 0);
  screen.PrintText(Cp437FromUtf8("  Creato File.MID  "));
  screen.SetColours(7, 0);
}

}  // namespace morsemid
