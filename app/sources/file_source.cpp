#include "app/sources/file_source.h"

namespace morsemid {

const TextSourceRow& FileSource() {
  static const TextSourceRow source{
      .name = "a text file",
      .shown_option = "",
      .usage = "",
      .input_name = "",
      .option = "",
      .value_name = "",
      .help = nullptr,
      // The source of a line that asks for no other.
      .asked = [](const CommandLine&) { return true; },
      .generated = false,
      .check = nullptr,
      .origin = TextOfFile,
      .words = nullptr,
  };
  return source;
}

}  // namespace morsemid
