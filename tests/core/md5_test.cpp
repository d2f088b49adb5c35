#include "core/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace morsemid {
namespace {

std::string Hex(const Md5::Digest& digest) {
  std::string hex;
  for (const unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

struct Vector {
  std::string_view message;
  std::string_view digest;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, TheRfcTestSuite) {
  for (const Vector& v : kVectors) {
    Md5 md5;
    md5.Update(Bytes(v.message));
    EXPECT_EQ(Hex(md5.Finish()), v.digest) << '"' << v.message << '"';
  }
}

// The digest does not depend on how the message is cut into parts: every
// cut of the longest vector, across and within the 64-byte blocks.
TEST(Md5Test, PartsGiveTheDigestOfTheWhole) {
  const Vector& v = kVectors[6];
  for (std::size_t cut = 0; cut <= v.message.size(); ++cut) {
    Md5 md5;
    md5.Update(Bytes(v.message.substr(0, cut)));
    md5.Update(Bytes(v.message.substr(cut, 7)));
    if (cut + 7 < v.message.size()) md5.Update(Bytes(v.message.substr(cut + 7)));
    EXPECT_EQ(Hex(md5.Finish()), v.digest) << cut;
  }
}

// Messages whose padding needs a block of its own (55, 56, 63, 64 bytes)
// against the digests md5sum gives.
TEST(Md5Test, LengthsAtTheBlockEdges) {
  const struct {
    std::size_t length;
    std::string_view digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& c : cases) {
    Md5 md5;
    md5.Update(Bytes(std::string(c.length, 'a')));
    EXPECT_EQ(Hex(md5.Finish()), c.digest) << c.length;
  }
}

}  // namespace
}  // namespace morsemid
