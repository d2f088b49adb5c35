#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morsemid {

/// The bytes that open every file, before the first note: the header chunk
/// (format 0, one track, 240 ticks a quarter note), the track chunk header
/// with a length that is written in when the track is complete, the time
/// signature 1/4, the tempo (one Morse unit, `unit_microseconds`, is one
/// quarter note), the instrument name "TONGEN ", program 80 (square-wave
/// lead) on channel 1, and the text event carrying `label`.
///
/// Built field by field, so a label of any length gets its own length in
/// the text event; the standard label (" [12 WPM] ", 10 bytes) gives the
/// 65 bytes every file has always opened with. `unit_microseconds` is 1 to
/// 16 777 215 (the tempo's three bytes).
std::string MidiHeader(std::int64_t unit_microseconds, std::string_view label);

}  // namespace morsemid
