#include "convert/outputs/flac/flac_frames.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "convert/outputs/flac/flac_library.h"
#include "convert/outputs/flac/flac_stream.h"

namespace morsemid {
namespace {

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The check values of the two CRCs' catalogue entries (CRC-8/SMBUS,
// CRC-16/UMTS): the CRC of "123456789".
TEST(FlacFramesTest, TheCrcsHaveTheirCheckValues) {
  EXPECT_EQ(FlacCrc8(Bytes("123456789")), 0xF4);
  EXPECT_EQ(FlacCrc16(Bytes("123456789")), 0xFEE8);
  // Continued over parts, the same.
  EXPECT_EQ(FlacCrc16(Bytes("56789"), FlacCrc16(Bytes("1234"))), 0xFEE8);
}

// The frames a libFLAC encoder makes of a few blocks of a tone with noise,
// each a whole frame; the last one short.
std::vector<std::vector<unsigned char>> FramesOf(int rate, std::size_t samples) {
  class Frames : public FlacStreamSink {
   public:
    void Write(std::span<const unsigned char> bytes, std::uint32_t count) override {
      if (count > 0) frames.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<std::vector<unsigned char>> frames;
  } sink;
  const FlacLibrary* flac = Flac();
  if (flac == nullptr) return {};
  std::vector<std::int16_t> pcm(samples);
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    pcm[i] = static_cast<std::int16_t>((i / 700 % 2) * ((i % 20) * 800 - 8000) +
                                       static_cast<int>(seed >> 27));
  }
  FlacStream stream(*flac, rate, "T", sink);
  stream.Process(pcm);
  stream.Finish();
  return sink.frames;
}

// Whether `frame` is whole: its header's CRC-8 on the byte after the
// header, the CRC-16 of the whole frame (with its own CRC) zero.
void ExpectSound(const std::vector<unsigned char>& frame, std::size_t header) {
  ASSERT_GT(frame.size(), header + 2);
  EXPECT_EQ(FlacCrc8(std::span(frame).first(header)), frame[header]);
  EXPECT_EQ(FlacCrc16(frame), 0);
}

TEST(FlacFramesTest, ANumberIsCodedAsUtf8CodesACharacter) {
  const auto frames = FramesOf(44100, 3 * 4096 + 100);
  ASSERT_EQ(frames.size(), 4u);
  const struct {
    std::uint32_t number;
    std::vector<unsigned char> coded;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0xC2, 0x80}},
      {2047, {0xDF, 0xBF}},
      {2048, {0xE0, 0xA0, 0x80}},
      {65535, {0xEF, 0xBF, 0xBF}},
      {65536, {0xF0, 0x90, 0x80, 0x80}},
      {2097152, {0xF8, 0x88, 0x80, 0x80, 0x80}},
      {67108864, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}},
      {0x7FFFFFFF, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}},
  };
  // A whole frame, and the short last one, whose header holds its block
  // size after the number.
  for (const std::size_t which : {std::size_t{1}, std::size_t{3}}) {
    const std::vector<unsigned char>& frame = frames[which];
    const std::size_t extra = which == 3 ? 1 : 0;  // 100 samples: an 8-bit size
    const std::size_t old_header = 4 + 1 + extra;
    for (const auto& c : cases) {
      std::vector<unsigned char> out{0xAA};  // what was there stays
      const std::size_t length = AppendRenumberedFlacFrame(frame, c.number, out);
      ASSERT_EQ(length, frame.size() - 1 + c.coded.size()) << c.number;
      ASSERT_EQ(out.size(), 1 + length);
      EXPECT_EQ(out[0], 0xAA);
      const std::vector<unsigned char> renumbered(out.begin() + 1, out.end());
      EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 4, renumbered.begin()));
      EXPECT_EQ(std::vector(renumbered.begin() + 4,
                            renumbered.begin() + 4 + static_cast<std::ptrdiff_t>(c.coded.size())),
                c.coded)
          << c.number;
      const std::size_t header = 4 + c.coded.size() + extra;
      ExpectSound(renumbered, header);
      // The explicit block size and the subframes, as they were.
      EXPECT_TRUE(std::equal(frame.begin() + 5, frame.begin() + static_cast<std::ptrdiff_t>(old_header),
                             renumbered.begin() + static_cast<std::ptrdiff_t>(4 + c.coded.size())));
      EXPECT_TRUE(std::equal(frame.begin() + static_cast<std::ptrdiff_t>(old_header + 1),
                             frame.end() - 2,
                             renumbered.begin() + static_cast<std::ptrdiff_t>(header + 1)));
    }
  }
}

// A frame renumbered to the number it had is the frame libFLAC wrote, CRCs
// and all, whatever the length of that number's code.
TEST(FlacFramesTest, RenumberingGivesTheEncodersOwnFrames) {
  const auto frames = FramesOf(16000, 200 * 4096);
  ASSERT_EQ(frames.size(), 200u);
  for (const std::uint32_t number : {0u, 1u, 127u, 128u, 199u}) {
    std::vector<unsigned char> out;
    AppendRenumberedFlacFrame(frames[number], number, out);
    EXPECT_EQ(out, frames[number]) << number;
  }
}

TEST(FlacFramesTest, WhatIsNoFixedBlockSizeFrameIsRefused) {
  const std::vector<unsigned char> frame = FramesOf(16000, 4096).at(0);
  std::vector<std::vector<unsigned char>> bad(4, frame);
  bad[0].resize(7);   // too short
  bad[1][1] = 0xF9;   // a variable block size
  bad[2][0] = 0x7F;   // no sync code
  bad[3][4] = 0x80;   // a continuation byte where the number starts
  for (std::size_t i = 0; i < bad.size(); ++i) {
    std::vector<unsigned char> out;
    EXPECT_EQ(AppendRenumberedFlacFrame(bad[i], 5, out), 0u) << i;
    EXPECT_TRUE(out.empty()) << i;
  }
}

TEST(FlacFramesTest, StreamInfoPacksItsFields) {
  FlacStreamInfo info;
  info.min_block = 4096;
  info.max_block = 4096;
  info.min_frame = 0x00000B;
  info.max_frame = 0x0A2B3C;
  info.sample_rate = 44100;
  info.total_samples = 0x123456789;
  for (std::size_t i = 0; i < 16; ++i) info.md5[i] = static_cast<unsigned char>(0xF0 + i);
  const std::array<unsigned char, 34> bytes = FlacStreamInfoBytes(info);
  // 20 bits of rate (0x0AC44), 3 of channels less one, 5 of bits less one
  // (0x0F together), 36 of samples.
  const std::array<unsigned char, 34> expected{
      0x10, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0B, 0x0A, 0x2B, 0x3C, 0x0A, 0xC4,
      0x40, 0xF1, 0x23, 0x45, 0x67, 0x89, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5,
      0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace morsemid
