#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace morsemid {

/// FLAC's CRC-8 of a frame header (polynomial x^8 + x^2 + x + 1, from 0).
std::uint8_t FlacCrc8(std::span<const unsigned char> bytes);
/// FLAC's CRC-16 of a whole frame (polynomial x^16 + x^15 + x^2 + 1, from
/// 0, not reflected), continuing from `crc`.
std::uint16_t FlacCrc16(std::span<const unsigned char> bytes, std::uint16_t crc = 0);

/// Appends to `out` the whole fixed-block-size frame `frame` (of any
/// number) as frame `number`: the number coded anew (as UTF-8 codes a
/// character, so its length may change), then the header's CRC-8 and the
/// frame's CRC-16 recomputed. Returns the bytes appended, or 0 (and
/// appends nothing) when `frame` is no such frame (too short, no sync
/// code, a variable block size, a bad number code).
std::size_t AppendRenumberedFlacFrame(std::span<const unsigned char> frame, std::uint32_t number,
                                      std::vector<unsigned char>& out);

/// What STREAMINFO, a FLAC file's first metadata block, tells of the
/// stream (mono 16-bit here is the caller's choice of `channels` and
/// `bits`).
struct FlacStreamInfo {
  std::uint32_t min_block = 0;
  std::uint32_t max_block = 0;
  std::uint32_t min_frame = 0;  // bytes; 0 for unknown
  std::uint32_t max_frame = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t channels = 1;
  std::uint32_t bits = 16;
  std::uint64_t total_samples = 0;
  std::array<unsigned char, 16> md5{};
};

/// The 34 bytes of STREAMINFO's body, as they follow the block's header.
std::array<unsigned char, 34> FlacStreamInfoBytes(const FlacStreamInfo& info);

/// Where STREAMINFO's body starts in a FLAC file: after "fLaC" and the
/// block's 4-byte header.
inline constexpr std::int64_t kFlacStreamInfoOffset = 8;

}  // namespace morsemid
