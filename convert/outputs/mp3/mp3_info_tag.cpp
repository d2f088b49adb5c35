#include "convert/outputs/mp3/mp3_info_tag.h"

#include <algorithm>

#include "convert/outputs/mp3/lame_library.h"
#include "convert/outputs/mp3/mp3_encoder.h"

namespace morsemid {
namespace {

void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value,
                  int count) {
  for (int i = 0; i < count; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) =
        static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
  }
}

}  // namespace

std::uint16_t Mp3Crc16(std::uint16_t crc, std::span<const unsigned char> bytes) {
  for (const unsigned char byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
  }
  return crc;
}

// libmp3lame leaves the tag out where the frame is too small for it,
// which shows once a frame is encoded.
std::vector<unsigned char> Mp3TagFrame(const LameLibrary& lame, int rate, int kbps) {
  std::vector<unsigned char> tag;
  lame_global_flags* encoder = OpenMp3Encoder(lame, rate, kbps, true);
  if (encoder == nullptr) return tag;
  if (lame.init_params(encoder) >= 0 && lame.get_brate(encoder) == kbps) {
    std::vector<std::int16_t> silence(static_cast<std::size_t>(lame.get_framesize(encoder)), 0);
    std::vector<unsigned char> out(16 * 1024);
    const int size = static_cast<int>(out.size());
    const int got = lame.encode_buffer(encoder, silence.data(), nullptr,
                                       static_cast<int>(silence.size()), out.data(), size);
    if (got >= 0 && lame.encode_flush(encoder, out.data(), size) >= 0) {
      tag.resize(lame.get_lametag_frame(encoder, out.data(), out.size()));
      std::copy_n(out.begin(), tag.size(), tag.begin());
    }
  }
  lame.close(encoder);
  return tag;
}

// The Info header follows the frame header and the side information; the
// LAME header follows its 120 bytes.
void FillMp3Tag(std::vector<unsigned char>& tag, const Mp3FileFigures& figures) {
  if (tag.size() < 4) return;
  const std::size_t side = (tag[1] & 0x08) != 0 ? 17 : 9;  // MPEG-1 or MPEG-2/2.5, mono
  const std::size_t info = 4 + side;
  const std::size_t lame = info + 120;
  if (tag.size() < lame + 36) return;
  const auto frames = static_cast<std::uint64_t>(figures.frames);
  const auto bytes = static_cast<std::uint64_t>(figures.bytes);
  PutBigEndian(tag, info + 8, frames, 4);
  PutBigEndian(tag, info + 12, bytes, 4);
  // The seek table: where each hundredth of the frames starts, in 256ths
  // of the file (constant bitrate: evenly).
  const double frame_bytes = static_cast<double>(bytes) / static_cast<double>(frames + 1);
  for (std::size_t i = 1; i < 100; ++i) {
    const double at = static_cast<double>(i * frames / 100 + 1) * frame_bytes;
    tag[info + 16 + i] =
        static_cast<unsigned char>(std::min(255.0, 256.0 * at / static_cast<double>(bytes)));
  }
  tag[info + 16] = 0;
  // A constant bitrate's byte holds the bitrate (255 and up: 255).
  tag[lame + 20] = static_cast<unsigned char>(std::min(figures.bitrate_kbps, 255));
  const auto delay_padding =
      (static_cast<std::uint64_t>(figures.delay) << 12) |
      static_cast<std::uint64_t>(std::clamp<std::int64_t>(figures.padding, 0, 4095));
  PutBigEndian(tag, lame + 21, delay_padding, 3);
  PutBigEndian(tag, lame + 28, bytes, 4);
  PutBigEndian(tag, lame + 32, figures.music_crc, 2);
  PutBigEndian(tag, lame + 34, Mp3Crc16(0, std::span<const unsigned char>(tag).first(lame + 34)), 2);
}

}  // namespace morsemid
