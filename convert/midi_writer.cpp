/*
 * Writes a timeline into a byte sink as MIDI note events, one at the end of each stretch. The
 * constructor puts the header down first, Write appends the events of its stretches in one piece,
 * and Finish, called once after the last Write, closes the track and patches bytes already
 * written.
 */
#include "convert/midi_writer.h"

#include <cmath>

#include "console/error_stop.h"

namespace morsemid {
namespace {

std::string_view AsChars(const auto& bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), size);
}

}  // namespace

MidiWriter::MidiWriter(ByteSink& sink, const Timing& timing, std::string_view header,
                       std::uint8_t key, std::uint64_t max_bytes)
    : sink_(sink), timing_(timing), key_(key), max_bytes_(max_bytes) {
  sink_.Append(header);
  length_ = header.size();
}

void MidiWriter::Write(std::span<const Stretch> stretches) {
  events_.clear();
  for (const Stretch stretch : stretches) AppendEvent(stretch);
  // Checked before the append, with room kept for the end of track, so an overflow adds nothing to
  // the sink.
  if (length_ + events_.size() + kEndOfTrack.size() > max_bytes_) {
    throw ErrorStop("Overflow", "while writing the MIDI file (a MIDI file holds at most " +
                                    std::to_string(max_bytes_) + " bytes)");
  }
  sink_.Append(events_);
  length_ += events_.size();
}

void MidiWriter::AppendEvent(Stretch stretch) {
  position_units_ += timing_.UnitsOf(stretch);
  // Rounding the absolute position keeps errors from adding up: three stretches of 720.24 ticks
  // give deltas of 720, 720 and 721.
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
  // The closing gap ended in a note on with no tone to follow, so it becomes a note off. The
  // position counts from 1, the offset from 0.
  sink_.WriteAt(LastStatusPosition(length) - 1, std::string_view(&note_off, 1));
  return length;
}

}  // namespace morsemid
