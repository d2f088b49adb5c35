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

/// The header the MIDI output writes for a text keyed at `wpm` words per
/// minute with the standard spacing: MidiHeader with the speed table's
/// unit and the speed's label.
std::string StandardHeader(int wpm);

}  // namespace morsemid::testing
