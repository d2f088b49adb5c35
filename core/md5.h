#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace morsemid {

/// The MD5 message digest (RFC 1321) of bytes given in parts, in order:
/// the checksum a FLAC file keeps of its whole PCM.
class Md5 {
 public:
  using Digest = std::array<unsigned char, 16>;

  /// Adds the next bytes of the message.
  void Update(std::span<const unsigned char> bytes);
  /// The digest of every byte added: the message ends here.
  Digest Finish();

 private:
  void Transform(const unsigned char* block);

  std::array<std::uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<unsigned char, 64> buffer_{};
  std::uint64_t length_ = 0;  // bytes added
};

}  // namespace morsemid
