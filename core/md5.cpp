/*
 * Turns a message that arrives in pieces into its 16-byte digest. Update passes each full 64-byte
 * block to Transform, which folds it into state_, and keeps the remaining 0 to 63 bytes in buffer_
 * for the next call. Finish sends the padding and the length through Update too, so the last block
 * takes the same path. That changes state_ and length_, so one object serves one message and
 * Finish is its last call.
 */
#include "core/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace morsemid {
namespace {

// The per-step shift amounts and sines of RFC 1321, section 3.4.
constexpr std::array<int, 64> kShift{7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                     5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                     4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                     6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::array<std::uint32_t, 64> kSine{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

// One step of a round: `f` the round's function of b, c and d.
template <typename Function>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t word, std::size_t i, Function f) {
  // The sums wrap modulo 2^32, as the algorithm needs; unsigned arithmetic gives that without
  // overflow.
  a = b + std::rotl(a + f(b, c, d) + kSine[i] + word, kShift[i]);
}

// The 16 steps of one round, the four values turning one place each step
// (unrolled, so that the turning is only a renaming).
template <typename Function, typename Index>
inline void Round(std::array<std::uint32_t, 4>& v, const std::array<std::uint32_t, 16>& word,
                  std::size_t first, Function f, Index g) {
#pragma GCC unroll 16
  for (std::size_t i = first; i < first + 16; i += 4) {
    // The value overwritten moves from v[0] to v[3], v[2] and v[1]; after four steps each is back
    // in its first role, so the loop can advance by 4.
    Step(v[0], v[1], v[2], v[3], word[g(i)], i, f);
    Step(v[3], v[0], v[1], v[2], word[g(i + 1)], i + 1, f);
    Step(v[2], v[3], v[0], v[1], word[g(i + 2)], i + 2, f);
    Step(v[1], v[2], v[3], v[0], word[g(i + 3)], i + 3, f);
  }
}

}  // namespace

void Md5::Transform(const unsigned char* block) {
  std::array<std::uint32_t, 16> word{};
  for (std::size_t i = 0; i < 16; ++i) {
    // Low byte first whatever the host's byte order: 01 02 03 04 gives 0x04030201. The casts come
    // before the shifts because a byte promoted to int could overflow at << 24.
    word[i] = static_cast<std::uint32_t>(block[4 * i]) |
              static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
              static_cast<std::uint32_t>(block[4 * i + 2]) << 16 |
              static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
  }
  std::array<std::uint32_t, 4> v = state_;
  using U = std::uint32_t;
  Round(v, word, 0, [](U b, U c, U d) { return (b & c) | (~b & d); },
        [](std::size_t i) { return i; });
  // i runs on from 16 here, so step 16 takes word 1 and step 17 word 6; each round uses every word
  // once.
  Round(v, word, 16, [](U b, U c, U d) { return (d & b) | (~d & c); },
        [](std::size_t i) { return (5 * i + 1) % 16; });
  Round(v, word, 32, [](U b, U c, U d) { return b ^ c ^ d; },
        [](std::size_t i) { return (3 * i + 5) % 16; });
  Round(v, word, 48, [](U b, U c, U d) { return c ^ (b | ~d); },
        [](std::size_t i) { return (7 * i) % 16; });
  for (std::size_t i = 0; i < 4; ++i) state_[i] += v[i];
}

void Md5::Update(std::span<const unsigned char> bytes) {
  std::size_t used = length_ % 64;
  length_ += bytes.size();
  std::size_t from = 0;
  if (used > 0) {
    // With 60 bytes held and 10 arriving, 4 complete the block and the other 6 are stored at the
    // end.
    const std::size_t take = std::min(bytes.size(), 64 - used);
    std::memcpy(buffer_.data() + used, bytes.data(), take);
    from = take;
    used += take;
    if (used < 64) return;
    Transform(buffer_.data());
  }
  for (; from + 64 <= bytes.size(); from += 64) Transform(bytes.data() + from);
  // No block is pending here, so the tail goes to the front of buffer_.
  if (from < bytes.size()) std::memcpy(buffer_.data(), bytes.data() + from, bytes.size() - from);
}

Md5::Digest Md5::Finish() {
  // Taken before the padding, since Update adds that to length_ as well.
  const std::uint64_t bits = length_ * 8;
  // A one bit, zeros up to 56 bytes into a block, then the length in bits.
  std::array<unsigned char, 72> padding{0x80};
  const std::size_t used = length_ % 64;
  // From 1 to 64 bytes: 55 used gives 1, but 56 used gives 64, as the length no longer fits in
  // that block.
  const std::size_t pad = used < 56 ? 56 - used : 120 - used;
  Update(std::span(padding).first(pad));
  std::array<unsigned char, 8> length{};
  for (std::size_t i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (8 * i));
  Update(length);
  Digest digest{};
  for (std::size_t i = 0; i < 16; ++i) {
    digest[i] = static_cast<unsigned char>(state_[i / 4] >> (8 * (i % 4)));
  }
  return digest;
}

}  // namespace morsemid
