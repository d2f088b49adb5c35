#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace morsemid {

/// The layout of the file: a format 0 Standard MIDI File with one track.
/// One Morse unit is one quarter note of 240 ticks; the tempo event sets
/// its length in microseconds.
inline constexpr int kTicksPerUnit = 240;
inline constexpr std::size_t kHeaderSize = 65;
/// Offsets (from 0) of the bytes that change from file to file.
inline constexpr std::uint32_t kTrackLengthOffset = 18;  // four bytes
inline constexpr std::uint32_t kTempoOffset = 34;        // three bytes

/// Note event statuses on channel 1, the key that sounds (F#5, 740 Hz),
/// and the velocity: full loudness, the highest a data byte may carry.
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kNoteOff = 0x80;
inline constexpr std::uint8_t kMorseKey = 78;
inline constexpr std::uint8_t kVelocity = 0x7F;

/// The key nearest a tone of `hz` Hz in equal temperament (A4 = 440 Hz =
/// key 69): 740 Hz is kMorseKey. Keys 0 to 127.
std::uint8_t MidiKeyForTone(double hz);

/// A delta time as a MIDI variable-length quantity: seven bits a byte, the
/// high ones first with the continuation bit set, and never fewer than two
/// bytes, so that every delta of the standard timing has the same size:
/// 240 ticks are 81 70, 720 are 85 50, 1680 are 8D 10; 16384 and more take
/// a third byte. Up to 0x0FFFFFFF ticks, the most a delta can hold.
struct EncodedDelta {
  std::array<std::uint8_t, 4> bytes{};
  std::size_t size = 0;
};
EncodedDelta EncodeDelta(std::int64_t ticks);

/// The track length field for a file of `file_length` bytes: the bytes
/// after the field (file_length - 22), most significant first.
std::array<std::uint8_t, 4> EncodeTrackLength(std::uint32_t file_length);

/// The end of the track: delta 0, meta event 2F.
inline constexpr std::array<std::uint8_t, 4> kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

/// The position (counted from 1) of the last note event's status byte in a
/// file of `file_length` bytes: after it come the key, the velocity and the
/// end of track.
constexpr std::uint32_t LastStatusPosition(std::uint32_t file_length) { return file_length - 6; }

}  // namespace morsemid
