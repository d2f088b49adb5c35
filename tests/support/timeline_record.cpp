#include "support/timeline_record.h"

#include "convert/midi/midi_file.h"
#include "convert/morse/morse_table.h"

namespace morsemid::testing {

std::string MidiTemplate() { return std::string(HeaderTemplate().begin(), HeaderTemplate().end()); }

std::size_t ElementCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += MorseElementsFor(static_cast<unsigned char>(c)).size();
  return count;
}

char StretchSymbol(Stretch stretch) {
  switch (stretch) {
    case Stretch::kDot:
      return '.';
    case Stretch::kDash:
      return '-';
    case Stretch::kElementGap:
      return '^';
    case Stretch::kLetterGap:
      return '_';
    case Stretch::kWordGap:
      return '|';
  }
  return '?';
}

void RecordingWriter::Write(std::span<const Stretch> stretches) {
  std::string piece;
  for (const Stretch stretch : stretches) piece += StretchSymbol(stretch);
  symbols_ += piece;
  if (log != nullptr) *log += piece + "/";
}

void RecordingListener::Keyed(std::string_view sign) {
  echo += sign;
  // Appended piece by piece: GCC 12 at -O2 takes `"[" + std::string(...)`
  // for an overlapping copy (-Wrestrict), a false alarm that stops a
  // Release build with warnings as errors.
  if (log != nullptr) log->append("[").append(sign).append("]");
}

}  // namespace morsemid::testing
