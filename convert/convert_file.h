#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "convert/byte_sink.h"

namespace morsemid {

/// What a finished conversion produced.
struct ConversionResult {
  /// The length of the MIDI file in bytes.
  std::uint32_t length = 0;
  /// The file written: the output name as resolved on the disk (an
  /// existing file matching it in any letter case is the one replaced).
  std::string output_path;
};

/// ConvertFile: the conversion, once the screen is cleared and the speed
/// chosen. Steps: patch the header for `wpm`; create the output (under a
/// temporary name) and write the 65 header bytes; read and prepare the
/// input (one line end on the screen); key the text (the echo); finish the
/// file (prints its length less 6); rename the output onto its name.
/// Throws ErrorStop on any failing file operation, leaving no temporary
/// file behind and any earlier output file untouched.
ConversionResult ConvertFile(Screen& screen, const std::string& input_name,
                             const std::string& output_name, int wpm);

/// The same onto any sink, with no file of its own. Returns the length.
std::uint32_t ConvertText(Screen& screen, const std::string& input_name, ByteSink& sink, int wpm);

/// The completion notice on row 25: a light grey bar with
/// "  Creato File.MID  " in light cyan on black from column 30. Leaves the
/// colours at light grey on black.
void ShowCompletionNotice(Screen& screen);

}  // namespace morsemid
