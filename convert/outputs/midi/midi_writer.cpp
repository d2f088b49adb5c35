/*
 * Turns tones and silences into the bytes of a MIDI track, on one of two paths chosen at
 * construction. When every stretch is a whole number of units, Write copies ready-made events from
 * tables; otherwise AppendEvent rounds each event from a running position. Both paths, and the
 * tempo events of ChangeUnit, go through Put, which guards the size limit and counts the length.
 * Finish comes last: it patches the sink in place or, with a known length, sends the bytes held
 * back and checks the count.
 */
#include "convert/outputs/midi/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

std::string_view AsChars(const auto& bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), size);
}

}  // namespace

MidiWriter::MidiWriter(ByteSink& sink, const Timing& timing, std::string_view header,
                       std::uint8_t key, std::uint64_t max_bytes,
                       std::optional<std::uint32_t> known_length)
    : sink_(sink), timing_(timing), key_(key), max_bytes_(max_bytes), known_length_(known_length) {
  if (timing_.WholeUnits()) {
    std::array<Event, kStretchKinds> events;
    for (int kind = 0; kind < kStretchKinds; ++kind) {
      const auto stretch = static_cast<Stretch>(kind);
      const auto units = static_cast<std::int64_t>(timing_.UnitsOf(stretch));
      events[static_cast<std::size_t>(kind)] = EventEnding(stretch, units * kTicksPerUnit);
      fixed_units_[static_cast<std::size_t>(kind)] = static_cast<std::uint64_t>(units);
    }
    fixed_events_ = events;
    fixed_runs_.resize(kRunKinds);
    for (std::size_t run = 0; run < kRunKinds; ++run) {
      EventRun& events_of_run = fixed_runs_[run];
      char* end = events_of_run.bytes.data();
      // Splits the run's number back into its kinds, first kind highest, as Write composes it: for
      // two stretches, run / kStretchKinds is the first kind and the remainder the second. A
      // different order here would swap events.
      std::size_t kinds = run;
      std::size_t place = kRunKinds / kStretchKinds;
      for (std::size_t i = 0; i < kRun; ++i, place /= kStretchKinds) {
        const std::size_t kind = kinds / place;
        kinds %= place;
        std::memcpy(end, events[kind].bytes.data(), events[kind].size);
        end += events[kind].size;
        events_of_run.units += static_cast<std::uint32_t>(fixed_units_[kind]);
      }
      events_of_run.size = static_cast<std::uint8_t>(end - events_of_run.bytes.data());
    }
  }
  length_ = header.size();
  if (!known_length_) {
    sink_.Append(header);
    return;
  }
  std::string counted(header);
  const auto track_length = EncodeTrackLength(*known_length_);
  counted.replace(kTrackLengthOffset, track_length.size(), AsChars(track_length, track_length.size()));
  sink_.Append(counted);
}

// A note-off carries the same key and velocity as a note-on, so turning the last note-on into a
// note-off changes one byte. The status is written in every event, and with a delta of at most
// four bytes that fills seven of the eight.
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
  if (!fixed_events_) {
    events_.clear();
    for (const Stretch stretch : stretches) AppendEvent(stretch);
    Put(events_, false, std::nullopt);
    return;
  }
  // The events are laid down where the sink lends room at its end, or,
  // when the last event is held back, in a buffer of their own. Either
  // only grows: resizing it down and up again for every sign would clear
  // what it gains.
  const std::size_t room = stretches.size() * sizeof(Event::bytes) + sizeof(EventRun::bytes);
  char* start = nullptr;
  if (known_length_) {
    if (events_.size() < room) events_.resize(room);
    start = events_.data();
  } else {
    start = sink_.Room(room).data();
  }
  // The events of every kRun stretches are copied whole into room for
  // eight bytes a stretch, and the next ones start where their own bytes
  // end; the last few stretches one by one, into room for eight each.
  const std::array<Event, kStretchKinds>& fixed = *fixed_events_;
  const EventRun* const runs = fixed_runs_.data();
  const Stretch* const kinds = stretches.data();
  char* end = start;
  std::uint64_t units = units_written_;
  std::size_t at = 0;
  for (; at + kRun <= stretches.size(); at += kRun) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < kRun; ++i) {
      run = run * kStretchKinds + static_cast<std::size_t>(kinds[at + i]);
    }
    // Sixteen bytes are copied whatever the run uses: two events of five bytes move `end` on by
    // 10, and the next copy overwrites the other six.
    std::memcpy(end, runs[run].bytes.data(), sizeof(EventRun::bytes));
    end += runs[run].size;
    units += runs[run].units;
  }
  for (; at < stretches.size(); ++at) {
    const auto kind = static_cast<std::size_t>(kinds[at]);
    std::memcpy(end, fixed[kind].bytes.data(), sizeof(Event::bytes));
    end += fixed[kind].size;
    units += fixed_units_[kind];
  }
  Put(std::string_view(start, static_cast<std::size_t>(end - start)), !known_length_, units);
}

void MidiWriter::Put(std::string_view piece, bool in_room, std::optional<std::uint64_t> units) {
  // The end of track is reserved with every piece, so Finish can append it without a check of its
  // own. A file of exactly max_bytes_ still passes, and the sum is 64 bits wide, so it does not
  // wrap at the 32-bit limit.
  if (length_ + piece.size() + kEndOfTrack.size() > max_bytes_) {
    throw ErrorStop(kOverflow, "while writing the MIDI file (a MIDI file holds at most " +
                                    std::to_string(max_bytes_) + " bytes)");
  }
  if (known_length_) {
    AppendHoldingBack(piece);
  } else if (in_room) {
    sink_.Appended(piece.size());
  } else {
    sink_.Append(piece);
  }
  length_ += piece.size();
  // Counted only once the piece is written.
  if (units) units_written_ = *units;
}

void MidiWriter::AppendHoldingBack(std::string_view piece) {
  // Every event ends in its status, key and velocity: the last three bytes
  // are the last event's, whatever its delta.
  if (piece.size() < 3) return;
  // Of two pieces of ten bytes, the first sends seven and holds three; the second sends those
  // three, then its own first seven. An empty piece leaves the held bytes as they are.
  if (!held_.empty()) sink_.Append(held_);
  sink_.Append(piece.substr(0, piece.size() - 3));
  held_.assign(piece.substr(piece.size() - 3));
}

std::uint32_t MidiWriter::FinishHeldBack() {
  if (!held_.empty()) {
    held_[0] = static_cast<char>(kNoteOff);
    sink_.Append(held_);
    held_.clear();
  }
  sink_.Append(AsChars(kEndOfTrack, kEndOfTrack.size()));
  const std::uint64_t length = length_ + kEndOfTrack.size();
  if (length != *known_length_) {
    throw IllegalFunctionCall("while writing the MIDI file (" + std::to_string(length) +
                              " bytes keyed, " + std::to_string(*known_length_) + " counted)");
  }
  return static_cast<std::uint32_t>(length);
}

void MidiWriter::AppendEvent(Stretch stretch) {
  // Rounds the position, not the stretch: three stretches of 100.4 ticks end at 100, 201 and 301,
  // giving deltas of 100, 101 and 100, where rounding each alone would lose a tick.
  position_units_ += timing_.UnitsOf(stretch);
  const auto tick = static_cast<std::int64_t>(std::llround(position_units_ * kTicksPerUnit));
  const Event event = EventEnding(stretch, tick - position_ticks_);
  position_ticks_ = tick;
  events_.append(event.bytes.data(), event.size);
}

// Put comes before the clock is touched, so an overflow leaves the time and tempo as they were.
// The units so far are then timed at the old tempo. Stretches have to follow before Finish, which
// takes the last three bytes for a note event's.
void MidiWriter::ChangeUnit(std::int64_t unit_microseconds) {
  const EncodedDelta at_once = EncodeDelta(0);
  std::array<char, kTempoEventSize> event{};
  std::copy_n(at_once.bytes.begin(), at_once.size, event.begin());
  const std::array<char, 6> tempo = {
      '\xFF', '\x51', '\x03', static_cast<char>(unit_microseconds >> 16),
      static_cast<char>(unit_microseconds >> 8), static_cast<char>(unit_microseconds)};
  std::copy(tempo.begin(), tempo.end(), event.begin() + static_cast<std::ptrdiff_t>(at_once.size));
  Put(std::string_view(event.data(), event.size()), false, std::nullopt);
  const double units = UnitsWritten();
  microseconds_before_ += (units - units_before_) * static_cast<double>(timing_.unit_microseconds);
  units_before_ = units;
  timing_.unit_microseconds = unit_microseconds;
}

double MidiWriter::UnitsWritten() const {
  return fixed_events_ ? static_cast<double>(units_written_) : position_units_;
}

// After 100 units of 60000 microseconds and 10 of 50000, this gives (6000000 + 10 * 50000) / 1e6 =
// 6.5 seconds.
double MidiWriter::seconds() const {
  return (microseconds_before_ +
          (UnitsWritten() - units_before_) * static_cast<double>(timing_.unit_microseconds)) /
         1e6;
}

std::uint32_t MidiWriter::Finish() {
  if (known_length_) return FinishHeldBack();
  // The end of track goes in first, because both fix-ups below are worked out from the whole
  // file's length.
  sink_.Append(AsChars(kEndOfTrack, kEndOfTrack.size()));
  const std::uint32_t length = sink_.Length();
  const auto track_length = EncodeTrackLength(length);
  sink_.WriteAt(kTrackLengthOffset, AsChars(track_length, track_length.size()));
  const char note_off = static_cast<char>(kNoteOff);
  sink_.WriteAt(LastStatusPosition(length) - 1, std::string_view(&note_off, 1));
  return length;
}

std::uint64_t TextBytesSurelyWithinAMidiFile(bool tempo_changes) {
  std::size_t longest = 0;
  for (const MorseCode& code : MorseTable()) longest = std::max(longest, code.elements.size());
  for (const MorseCode& code : ExtendedSigns()) longest = std::max(longest, code.elements.size());
  constexpr std::uint64_t kMostEventBytes = 7;  // a delta of four bytes, status, key, velocity
  // Each element counts twice, for itself and the gap after it: if the longest code had 9
  // elements, that would be 2 * 9 * 7 = 126 bytes, or 134 with a tempo event. The division rounds
  // down, so the bound errs on the low side.
  const std::uint64_t most_per_byte =
      2 * longest * kMostEventBytes + (tempo_changes ? kTempoEventSize : 0);
  return (MidiWriter::kMaxFileBytes - kHeaderSize - kEndOfTrack.size()) / most_per_byte;
}

}  // namespace morsemid
