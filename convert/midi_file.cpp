#include "convert/midi_file.h"

#include "console/error_stop.h"
#include "convert/speed_table.h"

namespace morsemid {
namespace {

// Bytes from the start of the file to the end of the track length field.
constexpr std::uint32_t kBytesUpToTrackData = 22;
// The last note event's status byte is at position (from 1) length - 6:
// after it come the key, the velocity and the 4 bytes of the end of track.
constexpr std::uint32_t kLastStatusBeforeEnd = 6;
constexpr int kMaxTwoByteTicks = 0x3FFF;

std::string AsBytes(const auto& values) { return std::string(values.begin(), values.end()); }

}  // namespace

const std::array<std::uint8_t, kHeaderSize>& HeaderTemplate() {
  static constexpr std::array<std::uint8_t, kHeaderSize> kTemplate = {
      77,  84, 104, 100, 0,   0,   0,  6,  0,  0,  0,   1,  0,    //
      240, 77, 84,  114, 107, 0,   0,  0,  72, 0,  255, 88, 4,    //
      1,   2,  24,  8,   0,   255, 81, 3,  2,  73, 240, 0,  255,  //
      4,   7,  84,  79,  78,  71,  69, 78, 32, 0,  192, 80, 0,    //
      255, 1,  10,  32,  91,  48,  56, 32, 87, 80, 77,  93, 32};
  return kTemplate;
}

std::string HeaderForSpeed(int wpm) {
  std::string header = AsBytes(HeaderTemplate());
  header.replace(kTempoOffset, 3, AsBytes(TempoBytesFor(wpm)));
  header.replace(kLabelDigitsOffset, 2, AsBytes(SpeedLabelDigits(wpm)));
  header[kLabelUnitOffset] = 'W';
  return header;
}

std::array<std::uint8_t, 2> EncodeDelta(int ticks) {
  if (ticks < 0 || ticks > kMaxTwoByteTicks) {
    throw IllegalFunctionCall("for a delta time of " + std::to_string(ticks) + " ticks");
  }
  // Seven bits per byte, the high one first with its continuation bit set.
  return {static_cast<std::uint8_t>(0x80 | (ticks >> 7)), static_cast<std::uint8_t>(ticks & 0x7F)};
}

std::array<std::uint8_t, 5> NoteEvent::Bytes() const {
  const auto delta = EncodeDelta(units * kTicksPerUnit);
  return {delta[0], delta[1], status, kMorseKey, kVelocity};
}

void AppendNoteEvent(ByteSink& sink, const NoteEvent& event) {
  const auto bytes = event.Bytes();
  sink.Append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::array<std::uint8_t, 3> EncodeTrackLength(std::uint32_t file_length) {
  if (file_length < kBytesUpToTrackData) {
    throw IllegalFunctionCall("for a file of " + std::to_string(file_length) + " bytes");
  }
  const std::uint32_t track_bytes = file_length - kBytesUpToTrackData;
  return {static_cast<std::uint8_t>(track_bytes >> 16), static_cast<std::uint8_t>(track_bytes >> 8),
          static_cast<std::uint8_t>(track_bytes)};
}

std::uint32_t FinishMidiFile(ByteSink& sink, Screen& screen) {
  sink.Append(std::string_view("\x00\xFF\x2F\x00", 4));  // delta 0, end of track
  const std::uint32_t length = sink.Length();
  sink.WriteAt(kTrackLengthOffset, AsBytes(EncodeTrackLength(length)));
  const std::uint32_t last_status_position = length - kLastStatusBeforeEnd;
  screen.PrintInteger(static_cast<long>(last_status_position), true);
  sink.WriteAt(last_status_position - 1, std::string(1, static_cast<char>(kNoteOff)));
  return length;
}

}  // namespace morsemid
