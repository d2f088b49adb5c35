#pragma once

#include <cstdint>
#include <string>

#include "convert/byte_sink.h"
#include "convert/conversion_listener.h"
#include "convert/left_out_report.h"
#include "convert/text_source.h"

namespace morsemid {

/// What to convert and how.
struct ConversionRequest {
  /// The text file to read, and its name as the user typed it before its
  /// letters were upper-cased (empty when it was not typed): a file spelt
  /// exactly so is the one read.
  std::string input_name;
  std::string input_as_typed;
  /// The file to write.
  std::string output_name;
  /// The speed in words per minute.
  int wpm = 8;
  /// How the text is read: its alphabet, its encoding, --long.
  TextReading reading;
};

/// What a finished conversion produced.
struct ConversionResult {
  /// The length of the file in bytes.
  std::uint32_t length = 0;
  /// The files read and written, as found on the disk (an existing file
  /// matching a name in any letter case is the one read or replaced).
  std::string input_path;
  std::string output_path;
  /// The characters of the text that have no Morse code and were left out.
  LeftOutReport left_out;
};

/// The conversion, once the speed is chosen. Steps: create the
/// output (under a temporary name) and write the file's header; read and
/// prepare the input; key the text; finish the file; rename the output onto
/// its name. `listener` hears of each step as it is done. Throws ErrorStop
/// on any failing file operation, leaving no temporary file behind and any
/// earlier output file untouched.
ConversionResult ConvertFile(const ConversionRequest& request, ConversionListener& listener);

/// The same onto any sink, with no file of its own. Returns the length.
std::uint32_t ConvertText(const ConversionRequest& request, ByteSink& sink,
                          ConversionListener& listener, LeftOutReport* left_out = nullptr);

}  // namespace morsemid
