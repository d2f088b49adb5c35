#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morsemid {

struct LameLibrary;

/// What the gapless tag of a whole MP3 file tells of it.
struct Mp3FileFigures {
  /// The frames after the tag's own.
  std::int64_t frames = 0;
  /// The tag's frame and the frames after it, in bytes.
  std::int64_t bytes = 0;
  /// The encoder's delay: samples before the recording's first.
  int delay = 0;
  /// Samples after the recording's last, to the end of the last frame.
  std::int64_t padding = 0;
  /// CRC-16 of the frames after the tag.
  std::uint16_t music_crc = 0;
  /// The bitrate of the frames, in kbit/s.
  int bitrate_kbps = 0;
};

/// The checksum of the gapless tag (CRC-16, polynomial 0x8005, reflected),
/// continued over `bytes`.
std::uint16_t Mp3Crc16(std::uint16_t crc, std::span<const unsigned char> bytes);

/// The gapless tag's frame (the Info and LAME headers) that libmp3lame
/// writes for a constant-bitrate mono file at `rate` Hz and `kbps`, before
/// it knows the file; empty where that frame has no room for the tag.
std::vector<unsigned char> Mp3TagFrame(const LameLibrary& lame, int rate, int kbps);

/// Writes a whole file's figures into `tag`, a frame of Mp3TagFrame's: the
/// Info header's frames, bytes and seek table, the LAME header's bitrate,
/// delay and padding, length and checksums. The tag's frame may be at
/// another bitrate than the file's (a larger frame, where the file's has
/// no room for the tag): a decoder skips it as the tag, by its own size.
void FillMp3Tag(std::vector<unsigned char>& tag, const Mp3FileFigures& figures);

}  // namespace morsemid
