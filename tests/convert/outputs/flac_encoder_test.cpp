#include "convert/outputs/flac/flac_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "convert/outputs/flac/flac_frames.h"
#include "convert/outputs/flac/flac_library.h"
#include "convert/outputs/flac/flac_pieces.h"
#include "core/error_stop.h"
#include "core/md5.h"
#include "support/audio_file.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using morsemid::testing::ReadAudio;
using morsemid::testing::StopFrom;
using morsemid::testing::TempDirTest;

// A file in memory.
class MemorySink : public EncodedSink {
 public:
  void Append(std::span<const unsigned char> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  void WriteAt(std::int64_t offset, std::span<const unsigned char> bytes) override {
    ASSERT_LE(static_cast<std::size_t>(offset) + bytes.size(), bytes_.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// Keyed tone: a 600 Hz-ish tone on and off in turns of varying length, with
// a little noise, so that frames differ in size.
std::vector<std::int16_t> Keyed(std::size_t samples) {
  std::vector<std::int16_t> pcm(samples);
  std::uint32_t seed = 7;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    const bool on = (i / (900 + i / 50000 % 7 * 300)) % 2 == 0;
    pcm[i] = static_cast<std::int16_t>(on ? (static_cast<int>(i % 13) - 6) * 2500 : 0);
    if (on) pcm[i] = static_cast<std::int16_t>(pcm[i] + static_cast<int>(seed >> 29));
  }
  return pcm;
}

// The whole file `encoder` makes of `pcm`, handed over in blocks of
// `block` samples.
void Feed(PcmEncoder& encoder, const std::vector<std::int16_t>& pcm, std::size_t block) {
  for (std::size_t at = 0; at < pcm.size(); at += block) {
    encoder.Encode(std::span(pcm).subspan(at, std::min(block, pcm.size() - at)));
  }
  encoder.Finish();
}

const FlacLibrary& Library() {
  const FlacLibrary* flac = Flac();
  if (flac == nullptr) throw std::runtime_error("libFLAC cannot be loaded");
  return *flac;
}

std::vector<unsigned char> OneEncoder(int rate, const std::vector<std::int16_t>& pcm) {
  MemorySink sink;
  FlacEncoder encoder(Library(), rate, "LONG.TXT [20 WPM]", sink, "while writing X.FLAC", false);
  Feed(encoder, pcm, 1024);
  return sink.bytes();
}

std::vector<unsigned char> InPieces(int rate, const std::vector<std::int16_t>& pcm, int jobs,
                                    std::size_t block) {
  MemorySink sink;
  FlacPieceEncoder encoder(Library(), rate, "LONG.TXT [20 WPM]", sink, "while writing X.FLAC",
                           jobs);
  Feed(encoder, pcm, block);
  return sink.bytes();
}

struct Length {
  const char* name;
  std::size_t samples;
};

// At 8 kHz the first piece is 60 s rounded up to whole blocks (483 328
// samples), the others 262 144: lengths within one piece, at its edges, and
// over several pieces whose count does not divide the length.
constexpr int kRate = 8000;
constexpr Length kLengths[] = {
    {"Empty", 0},
    {"UnderABlock", 100},
    {"OneBlock", 4096},
    {"AMinute", 60 * kRate},
    {"FirstPieceExactly", 483328},
    {"OneSampleMore", 483329},
    {"ThreeMinutesAndABit", 3 * 60 * kRate + 1234},
    {"SixPiecesExactly", 483328 + 5 * 262144},
};

// FLAC frames are independent: pieces encoded apart and renumbered are the
// frames of one encoder, and STREAMINFO the one it completes, byte for byte.
TEST(FlacPiecesTest, PiecesJoinIntoTheFileOfOneEncoder) {
  for (const Length& length : kLengths) {
    const std::vector<std::int16_t> pcm = Keyed(length.samples);
    const std::vector<unsigned char> one = OneEncoder(kRate, pcm);
    for (const int jobs : {2, 4}) {
      // Blocks that end anywhere in a piece.
      for (const std::size_t block : {std::size_t{1000}, std::size_t{4096}}) {
        EXPECT_TRUE(InPieces(kRate, pcm, jobs, block) == one)
            << length.name << " at " << jobs << " jobs, blocks of " << block;
      }
    }
  }
}

class FlacFileTest : public TempDirTest {};

// The joined file read back: the same samples, the MD5 of the whole PCM
// and its length in STREAMINFO, one title.
TEST_F(FlacFileTest, TheJoinedFileHoldsEverySampleAndTheirMd5) {
  const std::vector<std::int16_t> pcm = Keyed(3 * 60 * kRate + 1234);
  const std::vector<unsigned char> bytes = InPieces(kRate, pcm, 3, 512);
  std::ofstream("X.FLAC", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto audio = ReadAudio("X.FLAC");
  EXPECT_EQ(audio.sample_rate, kRate);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_TRUE(audio.samples == pcm);
  EXPECT_EQ(audio.title, "LONG.TXT [20 WPM]");

  Md5 md5;
  for (const std::int16_t sample : pcm) {
    const auto value = static_cast<std::uint16_t>(sample);
    const unsigned char le[2] = {static_cast<unsigned char>(value & 0xFF),
                                 static_cast<unsigned char>(value >> 8)};
    md5.Update(le);
  }
  const Md5::Digest digest = md5.Finish();
  ASSERT_GT(bytes.size(), 42u);
  // STREAMINFO: the MD5 in its last 16 bytes, the length in the 36 bits
  // before.
  const auto* info = bytes.data() + kFlacStreamInfoOffset;
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), info + 18));
  std::uint64_t total = info[13] & 0x0F;
  for (int i = 14; i < 18; ++i) total = total << 8 | info[i];
  EXPECT_EQ(total, pcm.size());

  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("TITLE="), text.rfind("TITLE=")) << "more than one title";
}

// A failing write comes back as the sink's own error stop, from the
// caller's thread.
TEST(FlacPiecesTest, TheSinksFailureIsItsOwnErrorStop) {
  class FullSink : public EncodedSink {
   public:
    void Append(std::span<const unsigned char>) override {
      throw ErrorStop("Disk full", "while writing X.FLAC");
    }
    void WriteAt(std::int64_t, std::span<const unsigned char>) override {}
  };
  const std::vector<std::int16_t> pcm = Keyed(2 * 60 * kRate);
  for (const int jobs : {1, 4}) {
    const ErrorStop stop = StopFrom([&] {
      FullSink sink;
      std::unique_ptr<PcmEncoder> encoder;
      if (jobs == 1) {
        encoder = std::make_unique<FlacEncoder>(Library(), kRate, "T", sink, "while writing X.FLAC",
                                                false);
      } else {
        encoder = std::make_unique<FlacPieceEncoder>(Library(), kRate, "T", sink,
                                                     "while writing X.FLAC", jobs);
      }
      Feed(*encoder, pcm, 4096);
    });
    EXPECT_EQ(stop.message(), "Disk full") << jobs;
    EXPECT_EQ(stop.where(), "while writing X.FLAC") << jobs;
  }
}

}  // namespace
}  // namespace morsemid
