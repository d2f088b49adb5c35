/*
 * Tells which output formats can go to a pipe by looking at their container type, and joins the
 * names of those into a phrase.
 */
#include "convert/output_streaming.h"

#include <sndfile.h>

#include <string_view>
#include <vector>

namespace morsemid {

bool Streams(const OutputFormat& format) {
  // The mask leaves only the container bits, so Vorbis and Opus both match as Ogg.
  const int major = format.sndfile_format & SF_FORMAT_TYPEMASK;
  return format.is_midi() || major == SF_FORMAT_RF64 || major == SF_FORMAT_WAV ||
         major == SF_FORMAT_OGG;
}

std::string StreamingFormatNames() {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : OutputFormats()) {
    if (Streams(format)) names.push_back(format.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // " or " goes before the last name only: "a, b or c".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace morsemid
