#include "convert/midi_writer.h"

#include <cmath>

namespace morsemid {
namespace {

std::string_view AsChars(const auto& bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), size);
}

}  // namespace

MidiWriter::MidiWriter(ByteSink& sink, const Timing& timing, std::string_view header,
                       std::uint8_t key)
    : sink_(sink), timing_(timing), key_(key) {
  sink_.Append(header);
}

void MidiWriter::Write(std::span<const Stretch> stretches) {
  events_.clear();
  for (const Stretch stretch : stretches) AppendEvent(stretch);
  sink_.Append(events_);
}

void MidiWriter::AppendEvent(Stretch stretch) {
  position_units_ += timing_.UnitsOf(stretch);
  const auto tick = static_cast<std::int64_t>(std::llround(position_units_ * kTicksPerUnit));
  const EncodedDelta delta = EncodeDelta(tick - position_ticks_);
  position_ticks_ = tick;
  events_.append(AsChars(delta.bytes, delta.size));
  events_.push_back(static_cast<char>(IsTone(stretch) ? kNoteOff : kNoteOn));
  events_.push_back(static_cast<char>(key_));
  events_.push_back(static_cast<char>(kVelocity));
}

std::uint32_t MidiWriter::Finish() {
  sink_.Append(AsChars(kEndOfTrack, kEndOfTrack.size()));
  const std::uint32_t length = sink_.Length();
  const auto track_length = EncodeTrackLength(length);
  sink_.WriteAt(kTrackLengthOffset, AsChars(track_length, track_length.size()));
  const char note_off = static_cast<char>(kNoteOff);
  sink_.WriteAt(LastStatusPosition(length) - 1, std::string_view(&note_off, 1));
  return length;
}

}  // namespace morsemid
