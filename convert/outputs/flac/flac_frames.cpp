#include "convert/outputs/flac/flac_frames.h"

namespace morsemid {
namespace {

constexpr std::array<std::uint16_t, 256> Crc16Table() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    auto crc = static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    table[byte] = crc;
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kCrc16 = Crc16Table();

// How many bytes the UTF-8-style code of a frame number takes, from its
// first byte; 0 for a byte no code starts with.
std::size_t CodedLength(unsigned char first) {
  if ((first & 0x80) == 0) return 1;
  for (std::size_t length = 2; length <= 6; ++length) {
    const unsigned mask = 0xFFu << (7 - length) & 0xFFu;
    const unsigned lead = 0xFFu << (8 - length) & 0xFFu;
    if ((first & mask) == lead) return length;
  }
  return 0;
}

// `number` coded as UTF-8 codes a character (up to 31 bits, 6 bytes).
void PutCoded(std::vector<unsigned char>& out, std::uint32_t number) {
  if (number < 0x80) {
    out.push_back(static_cast<unsigned char>(number));
    return;
  }
  std::size_t length = 2;
  while (length < 6 && number >= (1u << (5 * length + 1))) ++length;
  const auto lead = static_cast<unsigned char>(0xFFu << (8 - length));
  out.push_back(static_cast<unsigned char>(lead | number >> (6 * (length - 1))));
  for (std::size_t i = length - 1; i-- > 0;) {
    out.push_back(static_cast<unsigned char>(0x80 | ((number >> (6 * i)) & 0x3F)));
  }
}

// The bytes after the frame number that the header's codes call for: an
// explicit block size (8 or 16 bits) and sample rate (8 or 16 bits).
std::size_t ExtraHeaderBytes(unsigned char sizes) {
  const unsigned block = sizes >> 4;
  const unsigned rate = sizes & 0x0F;
  std::size_t extra = block == 6 ? 1 : block == 7 ? 2 : 0;
  extra += rate == 12 ? 1 : rate == 13 || rate == 14 ? 2 : 0;
  return extra;
}

}  // namespace

std::uint8_t FlacCrc8(std::span<const unsigned char> bytes) {
  unsigned crc = 0;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) != 0 ? ((crc << 1) ^ 0x07) & 0xFF : (crc << 1) & 0xFF;
  }
  return static_cast<std::uint8_t>(crc);
}

std::uint16_t FlacCrc16(std::span<const unsigned char> bytes, std::uint16_t crc) {
  for (const unsigned char byte : bytes) {
    crc = static_cast<std::uint16_t>(crc << 8 ^ kCrc16[(crc >> 8 ^ byte) & 0xFF]);
  }
  return crc;
}

std::size_t AppendRenumberedFlacFrame(std::span<const unsigned char> frame, std::uint32_t number,
                                      std::vector<unsigned char>& out) {
  // Sync code 0xFFF8: fixed block size; then the size codes, the channel
  // codes, the number.
  if (frame.size() < 8 || frame[0] != 0xFF || frame[1] != 0xF8) return 0;
  const std::size_t coded = CodedLength(frame[4]);
  if (coded == 0) return 0;
  const std::size_t header = 4 + coded + ExtraHeaderBytes(frame[2]);
  // The header, its CRC-8 and the frame's CRC-16 at least.
  if (frame.size() < header + 3) return 0;
  const std::size_t start = out.size();
  out.insert(out.end(), frame.begin(), frame.begin() + 4);
  PutCoded(out, number);
  out.insert(out.end(), frame.begin() + static_cast<std::ptrdiff_t>(4 + coded),
             frame.begin() + static_cast<std::ptrdiff_t>(header));
  const std::span<const unsigned char> written(out.data() + start, out.size() - start);
  out.push_back(FlacCrc8(written));
  // The subframes, as they are.
  out.insert(out.end(), frame.begin() + static_cast<std::ptrdiff_t>(header + 1), frame.end() - 2);
  const std::uint16_t crc = FlacCrc16({out.data() + start, out.size() - start});
  out.push_back(static_cast<unsigned char>(crc >> 8));
  out.push_back(static_cast<unsigned char>(crc & 0xFF));
  return out.size() - start;
}

std::array<unsigned char, 34> FlacStreamInfoBytes(const FlacStreamInfo& info) {
  std::array<unsigned char, 34> bytes{};
  std::size_t at = 0;
  const auto put = [&](std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bytes[at++] = static_cast<unsigned char>(value >> (8 * i));
  };
  put(info.min_block, 2);
  put(info.max_block, 2);
  put(info.min_frame, 3);
  put(info.max_frame, 3);
  // 20 bits of rate, 3 of channels less one, 5 of bits less one, 36 of
  // samples: 64 bits in all.
  put(std::uint64_t{info.sample_rate} << 44 | std::uint64_t{info.channels - 1} << 41 |
          std::uint64_t{info.bits - 1} << 36 | (info.total_samples & 0xFFFFFFFFFull),
      8);
  for (const unsigned char byte : info.md5) bytes[at++] = byte;
  return bytes;
}

}  // namespace morsemid
