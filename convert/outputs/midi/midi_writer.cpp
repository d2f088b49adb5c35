#include "convert/outputs/midi/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/error_stop.h"

namespace morsemid {
namespace {

std::string_view AsChars(const auto& bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), size);
}

}  // namespace

MidiWriter::MidiWriter(ByteSink& sink, const Timing& timing, std::string_view header,
                       std::uint8_t key, std::uint64_t max_bytes)
    : sink_(sink), timing_(timing), key_(key), max_bytes_(max_bytes) {
  if (timing_.WholeUnits()) {
    std::array<Event, kStretchKinds> events;
    for (int kind = 0; kind < kStretchKinds; ++kind) {
      const auto stretch = static_cast<Stretch>(kind);
      const auto units = static_cast<std::int64_t>(timing_.UnitsOf(stretch));
      events[static_cast<std::size_t>(kind)] = EventEnding(stretch, units * kTicksPerUnit);
    }
    fixed_events_ = events;
  }
  sink_.Append(header);
  length_ = header.size();
}

MidiWriter::Event MidiWriter::EventEnding(Stretch stretch, std::int64_t delta) const {
  const EncodedDelta encoded = EncodeDelta(delta);
  Event event;
  std::copy_n(encoded.bytes.begin(), encoded.size, event.bytes.begin());
  event.bytes[encoded.size] = static_cast<char>(IsTone(stretch) ? kNoteOff : kNoteOn);
  event.bytes[encoded.size + 1] = static_cast<char>(key_);
  event.bytes[encoded.size + 2] = static_cast<char>(kVelocity);
  event.size = static_cast<std::uint8_t>(encoded.size + 3);
  return event;
}

void MidiWriter::Write(std::span<const Stretch> stretches) {
  std::string_view piece;
  if (!fixed_events_) {
    events_.clear();
    for (const Stretch stretch : stretches) AppendEvent(stretch);
    piece = events_;
  } else {
    // Every event is copied whole into room for eight bytes, and the next
    // one starts where its own bytes end. The buffer only grows: resizing
    // it down and up again for every sign would clear what it gains.
    const std::size_t room = stretches.size() * sizeof(Event::bytes);
    if (events_.size() < room) events_.resize(room);
    char* end = events_.data();
    for (const Stretch stretch : stretches) {
      const Event& event = (*fixed_events_)[static_cast<std::size_t>(stretch)];
      std::memcpy(end, event.bytes.data(), sizeof(Event::bytes));
      end += event.size;
    }
    piece = std::string_view(events_.data(), static_cast<std::size_t>(end - events_.data()));
  }
  if (length_ + piece.size() + kEndOfTrack.size() > max_bytes_) {
    throw ErrorStop(kOverflow, "while writing the MIDI file (a MIDI file holds at most " +
                                    std::to_string(max_bytes_) + " bytes)");
  }
  sink_.Append(piece);
  length_ += piece.size();
}

void MidiWriter::AppendEvent(Stretch stretch) {
  position_units_ += timing_.UnitsOf(stretch);
  const auto tick = static_cast<std::int64_t>(std::llround(position_units_ * kTicksPerUnit));
  const Event event = EventEnding(stretch, tick - position_ticks_);
  position_ticks_ = tick;
  events_.append(event.bytes.data(), event.size);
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
