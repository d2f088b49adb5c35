#include "app/sources/file_source.h"

namespace morsemid {

const TextSourceRow& FileSource() {
  static const TextSourceRow source{
      .name = "a text file",
      .usage = "NAME",
      // The source of a line that asks for no other.
      .asked = [](const CommandLine&) { return true; },
      .origin = TextOfFile,
  };
  return source;
}

}  // namespace morsemid
