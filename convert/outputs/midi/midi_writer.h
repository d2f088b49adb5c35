#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/files/byte_sink.h"
#include "convert/midi/midi_file.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// Lays the timeline down as a MIDI file, in the order of the file: the
/// header first (at construction), then one note event for the end of every
/// stretch (a tone ends with its note-off, a silence with the next tone's
/// note-on, each delta the length of what it ends), then at Finish the end
/// of track and the two fix-ups: the track length, and the last event (the
/// note-on after the final gap) turned into a note-off, so that no note is
/// left sounding.
///
/// Times are kept absolute, in ticks of the character tempo: each event
/// lies at the tick nearest its ideal time from the start, and the deltas
/// are the differences, so a gap that is not a whole number of units never
/// lets an error build up. When every stretch is a whole number of units
/// (the standard rule), each kind of stretch always ends with the same
/// event, which is then encoded once.
/// The error stop of a file that would pass what its format can hold.
inline constexpr const char* kOverflow = "Overflow";

class MidiWriter : public TimelineWriter {
 public:
  /// The most bytes a MIDI file can hold: its track length is 32 bits.
  static constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFF;

  /// A write that would take the file past `max_bytes` (its end of track
  /// counted) is the error stop "Overflow", before anything of it reaches
  /// the sink.
  ///
  /// With `known_length` (the file's length, from a pass that keyed the
  /// same text into a counter) nothing is ever written back: the header
  /// carries that track length, and the last three bytes of events are held
  /// back until the next write, so that the last note-on goes out as the
  /// note-off it becomes. That is the file for a sink that cannot seek (a
  /// pipe), byte for byte the file written back into.
  MidiWriter(ByteSink& sink, const Timing& timing, std::string_view header,
             std::uint8_t key = kMorseKey, std::uint64_t max_bytes = kMaxFileBytes,
             std::optional<std::uint32_t> known_length = std::nullopt);

  /// The note events of `stretches`, appended to the sink in one piece.
  void Write(std::span<const Stretch> stretches) override;
  /// A Set Tempo event of `unit_microseconds` a quarter note, at the tick
  /// of the event written last (delta 0): a unit stays a quarter note of
  /// 240 ticks, so each sign's ticks are its units, and the tempo times
  /// them at the sign's own speed.
  void ChangeUnit(std::int64_t unit_microseconds) override;

  /// Closes the track and fixes it up. Returns the file's length.
  std::uint32_t Finish();

  /// How long the stretches written so far play, in seconds: counted in
  /// the same pass that lays their events down.
  double seconds() const;

 private:
  /// One note event: its delta, status, key and velocity.
  struct Event {
    std::array<char, 8> bytes{};  // at most 7 used; copied whole
    std::uint8_t size = 0;
  };
  Event EventEnding(Stretch stretch, std::int64_t delta) const;
  void AppendEvent(Stretch stretch);
  double UnitsWritten() const;
  /// Appends the events of one Write, unless they would take the file
  /// past its limit: `in_room` when they lie in the sink's room, and with
  /// `units`, the units written once they are, when every stretch is whole
  /// units.
  void Put(std::string_view piece, bool in_room, std::optional<std::uint64_t> units);
  void AppendHoldingBack(std::string_view piece);
  std::uint32_t FinishHeldBack();

  ByteSink& sink_;
  Timing timing_;
  std::uint8_t key_;
  double position_units_ = 0;
  std::int64_t position_ticks_ = 0;
  std::uint64_t max_bytes_;
  std::uint64_t length_ = 0;
  /// The event of each kind of stretch, when every one is whole units.
  std::optional<std::array<Event, kStretchKinds>> fixed_events_;
  /// Then the units of each kind, and the units written so far.
  std::array<std::uint64_t, kStretchKinds> fixed_units_{};
  std::uint64_t units_written_ = 0;
  /// The time before the last change of tempo, and the units written
  /// before it.
  double microseconds_before_ = 0;
  double units_before_ = 0;
  /// Then too the events of kRun stretches in a row, for every kRun kinds
  /// (the kinds as the digits of a number in base kStretchKinds, the first
  /// highest): a timeline is laid down kRun stretches at a time. Two keep
  /// the table small enough to cost no page of its own; four measured no
  /// faster.
  static constexpr std::size_t kRun = 2;
  static constexpr std::size_t kRunKinds = [] {
    std::size_t kinds = 1;
    for (std::size_t i = 0; i < kRun; ++i) kinds *= kStretchKinds;
    return kinds;
  }();
  struct EventRun {
    std::array<char, kRun * sizeof(Event::bytes)> bytes{};  // at most 7 a stretch used; copied whole
    std::uint8_t size = 0;
    std::uint32_t units = 0;
  };
  std::vector<EventRun> fixed_runs_;
  /// The events of a Write that are not laid down in the sink's room: with
  /// gaps of fractions of a unit, or with the last event held back.
  std::string events_;
  std::optional<std::uint32_t> known_length_;
  /// The status, key and velocity of the last event, held back.
  std::string held_;
};

/// Text bytes that can never key into more than a MIDI file can hold:
/// every byte gives at most one sign of the longest code, each element
/// and gap one event of at most seven bytes, and with `tempo_changes` (a
/// speed ramp) a Set Tempo event of eight. A longer text is measured
/// before its file is written.
std::uint64_t TextBytesSurelyWithinAMidiFile(bool tempo_changes = false);

/// A Set Tempo event at delta 0 (two bytes, as every delta): FF 51 03 and
/// the microseconds of a quarter note, most significant byte first.
inline constexpr std::size_t kTempoEventSize = 8;

}  // namespace morsemid
