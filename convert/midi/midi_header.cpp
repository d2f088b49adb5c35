#include "convert/midi/midi_header.h"

#include "core/error_stop.h"

namespace morsemid {
namespace {

constexpr std::int64_t kMaxTempo = 0xFFFFFF;
// The track length as it stands until the track is complete and its real
// length is written over it.
constexpr char kTrackLengthUntilFixed = 72;

// A length as a MIDI variable-length quantity in as few bytes as it takes:
// seven bits a byte, high ones first, every byte but the last with its top
// bit set.
std::string VariableLength(std::size_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value != 0; value >>= 7) {
    bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  }
  return bytes;
}

}  // namespace

std::string MidiHeader(std::int64_t unit_microseconds, std::string_view label) {
  if (unit_microseconds < 1 || unit_microseconds > kMaxTempo) {
    throw IllegalFunctionCall("for a tempo of " + std::to_string(unit_microseconds) + " us");
  }
  using namespace std::string_literals;
  std::string header;
  header += "MThd\0\0\0\x06\0\0\0\x01\0\xF0"s;       // format 0, 1 track, 240 ticks
  header += "MTrk\0\0\0"s + kTrackLengthUntilFixed;  // track length, fixed at the end
  header += "\0\xFF\x58\x04\x01\x02\x18\x08"s;       // time signature 1/4
  header += "\0\xFF\x51\x03"s;                       // tempo
  header += static_cast<char>(unit_microseconds >> 16);
  header += static_cast<char>(unit_microseconds >> 8);
  header += static_cast<char>(unit_microseconds);
  header += "\0\xFF\x04\x07TONGEN "s;                      // instrument name
  header += "\0\xC0\x50"s;                                 // program 80 on channel 1
  header += "\0\xFF\x01"s + VariableLength(label.size());  // text event
  header += label;
  return header;
}

}  // namespace morsemid
