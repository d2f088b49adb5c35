#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid::testing {

/// One note event of a MIDI file's track, as read back from its bytes.
struct NoteEventRead {
  /// Ticks from the start of the track.
  std::int64_t ticks = 0;
  /// How many bytes its delta time took.
  int delta_bytes = 0;
  std::uint8_t status = 0;
};

/// The note events of a format 0 file, read field by field as a player
/// would (variable-length deltas, meta events of any length, no running
/// status); a malformed file is a test failure and ends the list.
std::vector<NoteEventRead> NoteEventsOf(std::string_view file);

/// A Set Tempo meta event of the track: where it lies, in ticks, and the
/// microseconds of a quarter note it sets.
struct TempoEventRead {
  std::int64_t ticks = 0;
  std::int64_t microseconds = 0;
};

/// The Set Tempo events of a format 0 file, the header's first, read as
/// NoteEventsOf reads the track.
std::vector<TempoEventRead> TempoEventsOf(std::string_view file);

/// The playing time of a format 0 file at 240 ticks a quarter note, in
/// microseconds: each tick at the tempo in force where it lies, up to the
/// last note event.
double PlayingMicrosecondsOf(std::string_view file);

/// The header the MIDI output writes for a text keyed at `wpm` words per
/// minute with the standard spacing: MidiHeader with the speed table's
/// unit and the speed's label.
std::string StandardHeader(int wpm);

}  // namespace morsemid::testing
