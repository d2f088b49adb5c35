#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "convert/byte_sink.h"

namespace morsemid {

/// The layout of the file: a format 0 Standard MIDI File with one track.
/// One Morse unit is one quarter note of 240 ticks; the tempo event sets
/// its length in microseconds.
inline constexpr int kTicksPerUnit = 240;
inline constexpr std::size_t kHeaderSize = 65;
/// Offsets (from 0) of the bytes that change from file to file.
inline constexpr std::uint32_t kTrackLengthOffset = 19;  // low three bytes
inline constexpr std::uint32_t kTempoOffset = 34;        // three bytes
inline constexpr std::uint32_t kLabelDigitsOffset = 57;  // two digits
inline constexpr std::uint32_t kLabelUnitOffset = 60;    // "W" of "WPM"

/// HeaderTemplate: the 65 bytes that open every file, as they stand for
/// 8 WPM: header chunk, track chunk header (length 72 until fixed), time
/// signature 1/4, tempo 150000 us, instrument name "TONGEN ", program 80
/// (square-wave lead) on channel 1, and the label " [08 WPM] ".
const std::array<std::uint8_t, kHeaderSize>& HeaderTemplate();

/// The header for a speed of `wpm` (2 to 20): the template with its tempo
/// bytes, its label digits and the unit letter "W" written in, so that the
/// label names the unit its digits count in (" [12 WPM] "). Nothing else
/// differs from the template.
std::string HeaderForSpeed(int wpm);

/// Note event statuses on channel 1, the key that sounds, and its velocity.
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kNoteOff = 0x80;
inline constexpr std::uint8_t kMorseKey = 78;
inline constexpr std::uint8_t kVelocity = 0xFF;

/// A delta time as a MIDI variable-length quantity, always in two bytes:
/// 240 ticks are 81 70, 720 are 85 50, 1680 are 8D 10. Ticks 0 to 16383.
std::array<std::uint8_t, 2> EncodeDelta(int ticks);

/// NoteEvent: a note-on or note-off of the Morse key, `units` Morse units
/// after the event before it. Every event carries its own status byte.
struct NoteEvent {
  int units = 1;
  std::uint8_t status = kNoteOn;

  /// The five bytes: delta (two), status, key 4E, velocity FF.
  std::array<std::uint8_t, 5> Bytes() const;
};

/// Appends one event to the file.
void AppendNoteEvent(ByteSink& sink, const NoteEvent& event);

/// The low three bytes of the track length field for a file of
/// `file_length` bytes: the bytes after the field (file_length - 22), most
/// significant first. The field's fourth, top byte stays 0.
std::array<std::uint8_t, 3> EncodeTrackLength(std::uint32_t file_length);

/// Closes the track once the text is keyed: appends the end of track,
/// writes the track length into the header, prints the file length less 6
/// on the screen (with a line end) and turns the last note event, a
/// note-on, into a note-off, so that no note is left sounding. Returns the
/// file length.
std::uint32_t FinishMidiFile(ByteSink& sink, Screen& screen);

}  // namespace morsemid
