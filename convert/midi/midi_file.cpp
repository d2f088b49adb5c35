/*
 * Encodes the computed values of a MIDI file: delta times, the track length and the key for a
 * tone. Values that don't fit their field are refused with an error, except keys, which are held
 * to the nearest end of the range.
 */
#include "convert/midi/midi_file.h"

#include <algorithm>
#include <cmath>

#include "core/error_stop.h"

namespace morsemid {
namespace {

// Bytes from the start of the file to the end of the track length field.
constexpr std::uint32_t kBytesUpToTrackData = 22;
constexpr std::int64_t kMaxDeltaTicks = 0x0FFFFFFF;
constexpr std::size_t kShortestDelta = 2;

}  // namespace

EncodedDelta EncodeDelta(std::int64_t ticks) {
  if (ticks < 0 || ticks > kMaxDeltaTicks) {
    throw IllegalFunctionCall("for a delta time of " + std::to_string(ticks) + " ticks");
  }
  std::size_t size = kShortestDelta;
  while (size < 4 && (ticks >> (7 * size)) != 0) ++size;
  EncodedDelta delta;
  delta.size = size;
  // Takes the highest seven bits first and marks every byte but the last: 16384 needs three
  // groups, 1, 0 and 0, and becomes 81 80 00.
  for (std::size_t i = 0; i < size; ++i) {
    const auto group = static_cast<std::uint8_t>((ticks >> (7 * (size - 1 - i))) & 0x7F);
    delta.bytes[i] = i + 1 < size ? static_cast<std::uint8_t>(0x80 | group) : group;
  }
  return delta;
}

std::array<std::uint8_t, 4> EncodeTrackLength(std::uint32_t file_length) {
  if (file_length < kBytesUpToTrackData) {
    throw IllegalFunctionCall("for a file of " + std::to_string(file_length) + " bytes");
  }
  const std::uint32_t track_bytes = file_length - kBytesUpToTrackData;
  return {static_cast<std::uint8_t>(track_bytes >> 24), static_cast<std::uint8_t>(track_bytes >> 16),
          static_cast<std::uint8_t>(track_bytes >> 8), static_cast<std::uint8_t>(track_bytes)};
}

std::uint8_t MidiKeyForTone(double hz) {
  // Twelve keys make an octave, a doubling of the frequency: 880 Hz gives 69 + 12 = 81.
  const double key = 69 + 12 * std::log2(hz / 440.0);
  return static_cast<std::uint8_t>(std::clamp(std::lround(key), 0L, 127L));
}

}  // namespace morsemid
