// MP3 files decoded by real decoders (ffmpeg, mpg123): every tone where the
// WAV file has it, whatever the rate, bitrate and speed.
#include "convert/outputs/mp3/mp3_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "convert/outputs/audio/mp3_output.h"
#include "convert/outputs/output_handler.h"
#include "convert/outputs/sndfile/audio_writer.h"
#include "convert/outputs/mp3/lame_library.h"
#include "convert/outputs/mp3/mp3_info_tag.h"
#include "support/audio_file.h"
#include "support/cannot_run.h"
#include "support/mark_detector.h"
#include "support/temp_dir.h"
#include "support/writer_settings.h"

namespace morsemid {
namespace {

using testing::DetectMarks;
using testing::Keyed;
using testing::Installed;
using testing::TimingAt;
using testing::Mark;
const std::vector<std::string_view> kText{".--.", ".-",    ".-.", "..", "...",
                                          " ",    "-.-.-", " ",   "..."};
// The 16-bit samples a decoder gives for `path`, through a raw file.
std::vector<std::int16_t> Decoded(const std::string& decoder, const std::string& path) {
  const std::string raw = path + "." + decoder + ".raw";
  const std::string command =
      decoder == "ffmpeg"
          ? "ffmpeg -v error -y -i '" + path + "' -f s16le -acodec pcm_s16le '" + raw + "'"
          : "mpg123 -q -s '" + path + "' > '" + raw + "' 2>/dev/null";
  return testing::DecodedBy(command, raw);
}

// The shift of `decoded` against `wav` about the first tone, in samples,
// at which the two are most alike (their cross-correlation is largest).
int BestLag(const std::vector<std::int16_t>& wav, const std::vector<std::int16_t>& decoded,
            const Mark& first) {
  const auto from = static_cast<std::ptrdiff_t>(first.start) - 200;
  const auto to = static_cast<std::ptrdiff_t>(first.end) + 200;
  int best = 0;
  double best_sum = -1;
  for (int lag = -30; lag <= 30; ++lag) {
    double sum = 0;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(from, 30); i < to; ++i) {
      sum += static_cast<double>(wav[static_cast<std::size_t>(i)]) *
             decoded[static_cast<std::size_t>(i + lag)];
    }
    if (sum > best_sum) {
      best_sum = sum;
      best = lag;
    }
  }
  return best;
}

struct Mp3Case {
  int rate;
  int kbps;
  int wpm;
};

class Mp3GaplessTest : public testing::TempDirTest, public ::testing::WithParamInterface<Mp3Case> {
 protected:
  AudioSummary Write(const char* format, const std::string& name) {
    const Mp3Case& c = GetParam();
    AudioSettings settings = testing::WriterSettingsFor(format, c.rate);
    settings.bitrate_kbps = c.kbps;
    settings.title = "TEXT.TXT at " + std::to_string(c.wpm) + " WPM";
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    AudioWriter writer(TimingAt(c.wpm), settings, fd, name);
    writer.Write(Keyed(kText));
    const AudioSummary summary = writer.Finish();
    close(fd);
    return summary;
  }
};

// Decoded by each decoder, the file holds the WAV file's samples' length
// exactly (the gapless tag trims both ends), its first tone lies on the
// WAV's samples (no shift matches better), and from 32 kbit/s every tone
// starts and ends within 0.1 ms of the WAV's at half amplitude.
TEST_P(Mp3GaplessTest, EveryToneFallsWhereTheWavFileHasIt) {
  const Mp3Case& c = GetParam();
  Write("wav", "OUT.WAV");
  const AudioSummary summary = Write("mp3", "OUT.MP3");
  const testing::DecodedAudio wav = testing::ReadAudio("OUT.WAV");
  const std::vector<Mark> expected = DetectMarks(wav.samples, kDefaultToneHz, c.rate);
  const auto length = static_cast<std::int64_t>(wav.samples.size());
  for (const char* decoder : {"ffmpeg", "mpg123"}) {
    if (!Installed(decoder)) {
      ADD_FAILURE() << decoder << " is not installed";
      continue;
    }
    SCOPED_TRACE(decoder);
    const std::vector<std::int16_t> decoded = Decoded(decoder, "OUT.MP3");
    const auto got = static_cast<std::int64_t>(decoded.size());
    EXPECT_EQ(got, length);
    const std::vector<Mark> marks = DetectMarks(decoded, kDefaultToneHz, c.rate);
    ASSERT_EQ(marks.size(), expected.size());
    EXPECT_EQ(BestLag(wav.samples, decoded, expected[0]), 0);
    // Below 32 kbit/s the codec smears the edges: 0.5 ms.
    const double tenth_ms = c.rate / 10000.0 * (c.kbps >= 32 ? 1 : 5);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      ASSERT_NEAR(marks[i].start, expected[i].start, tenth_ms) << "tone " << i;
      ASSERT_NEAR(marks[i].end, expected[i].end, tenth_ms) << "tone " << i;
    }
  }
  EXPECT_GE(summary.bitrate_kbps, c.kbps);
}

std::vector<Mp3Case> EveryRateAndBitrate() {
  std::vector<Mp3Case> cases;
  for (const int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
    const SettingRange range = Mp3Output().bitrates_at(rate);
    for (const int kbps :
         {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320}) {
      if (kbps < range.lowest || kbps > range.highest) continue;
      if (rate >= 32000 && kbps == 144) continue;  // no MPEG-1 bitrate
      cases.push_back({rate, kbps, 20});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRateAndBitrate, Mp3GaplessTest,
                         ::testing::ValuesIn(EveryRateAndBitrate()), [](const auto& test) {
                           return std::to_string(test.param.rate) + "HzAt" +
                                  std::to_string(test.param.kbps);
                         });

INSTANTIATE_TEST_SUITE_P(EverySpeed, Mp3GaplessTest,
                         ::testing::Values(Mp3Case{16000, 32, 5}, Mp3Case{16000, 32, 25},
                                           Mp3Case{16000, 32, 40}, Mp3Case{16000, 32, 60},
                                           Mp3Case{8000, 32, 40}, Mp3Case{8000, 32, 60},
                                           Mp3Case{22050, 32, 60}, Mp3Case{44100, 64, 60}),
                         [](const auto& test) {
                           return std::to_string(test.param.rate) + "HzAt" +
                                  std::to_string(test.param.kbps) + "Wpm" +
                                  std::to_string(test.param.wpm);
                         });

// The gapless tag in the first frame where it has room, else in a frame
// of its own at the lowest bitrate whose frame has.
TEST(Mp3PlanTest, TheTagInTheFirstFrameWhereItFitsElseInALargerFrameOfItsOwn) {
  const LameLibrary* lame = Lame();
  ASSERT_NE(lame, nullptr);
  struct PlanCase {
    int rate;
    int kbps;
    int tag_kbps;
  };
  for (const PlanCase& c : {PlanCase{16000, 40, 0}, PlanCase{16000, 32, 40}, PlanCase{8000, 8, 24},
                            PlanCase{22050, 32, 56}, PlanCase{44100, 32, 56},
                            PlanCase{48000, 32, 64}, PlanCase{44100, 64, 0}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.kbps));
    // However short the opening silence.
    for (const std::int64_t silence : {0, 4000}) {
      const Mp3Plan plan = PlanMp3(*lame, c.rate, c.kbps, silence);
      EXPECT_TRUE(plan.tagged);
      EXPECT_EQ(plan.bitrate_kbps, c.kbps);
      EXPECT_EQ(plan.tag_kbps, c.tag_kbps);
      EXPECT_EQ(plan.dropped, 0);
    }
  }
}

// The gapless tag as a decoder reads it from the file's first frame.
struct ReadTag {
  bool found = false;
  std::string encoder;      // the LAME header's first four bytes
  std::int64_t frames = 0;  // the frames after the tag's
  int delay = 0;
  int padding = 0;
  int samples_per_frame = 0;
  bool checksum_right = false;
  bool music_follows = false;  // a frame header right after the tag's frame
};

ReadTag ReadGaplessTag(const std::string& bytes) {
  ReadTag tag;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  std::size_t at = 0;
  if (bytes.compare(0, 3, "ID3") == 0) {
    at = 10 + ((byte(6) & 0x7Fu) << 21 | (byte(7) & 0x7Fu) << 14 | (byte(8) & 0x7Fu) << 7 |
               (byte(9) & 0x7Fu));
  }
  if (byte(at) != 0xFF || (byte(at + 1) & 0xE0) != 0xE0) return tag;
  const bool mpeg1 = (byte(at + 1) & 0x18) == 0x18;
  const std::size_t info = at + 4 + (mpeg1 ? 17 : 9);
  if (bytes.compare(info, 4, "Info") != 0) return tag;
  tag.found = true;
  const auto big_endian = [&](std::size_t from, int count) {
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | byte(from + static_cast<std::size_t>(i));
    return value;
  };
  tag.frames = big_endian(info + 8, 4);
  const std::size_t lame = info + 120;
  tag.encoder = bytes.substr(lame, 4);
  const auto delay_padding = big_endian(lame + 21, 3);
  tag.delay = static_cast<int>(delay_padding >> 12);
  tag.padding = static_cast<int>(delay_padding & 0xFFF);
  tag.samples_per_frame = mpeg1 ? 1152 : 576;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  tag.checksum_right = Mp3Crc16(0, std::span<const unsigned char>(data + at, lame + 34 - at)) ==
                       big_endian(lame + 34, 2);
  // The tag's frame's own size, from its header: the music's first frame
  // follows it.
  static constexpr int kMpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000},
                                       {11025, 12000, 8000}};
  const int version = (byte(at + 1) >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int rate = kRates[version == 3 ? 0 : version == 2 ? 1 : 2][(byte(at + 2) >> 2) & 3];
  const int kbps = (mpeg1 ? kMpeg1 : kMpeg2)[byte(at + 2) >> 4];
  const std::size_t size = static_cast<std::size_t>((mpeg1 ? 144000 : 72000) * kbps / rate) +
                           ((byte(at + 2) >> 1) & 1);
  tag.music_follows = byte(at + size) == 0xFF && (byte(at + size + 1) & 0xE0) == 0xE0;
  return tag;
}

class Mp3TagTest : public testing::TempDirTest {};

// Every MP3 file carries the gapless tag, written by the program where
// the first frame has no room for it (a frame of its own at a higher
// bitrate): its frames, delay and padding give back the WAV file's
// samples exactly, on one thread and in pieces.
TEST_F(Mp3TagTest, TheTagGivesBackTheWavFilesLengthAtEverySetting) {
  struct TagCase {
    int rate;
    int kbps;
    int jobs;
  };
  for (const TagCase& c : {TagCase{44100, 32, 1}, TagCase{44100, 32, 4}, TagCase{48000, 32, 1},
                           TagCase{22050, 8, 1}, TagCase{24000, 32, 4}, TagCase{16000, 32, 1},
                           TagCase{8000, 8, 1}, TagCase{16000, 64, 1}, TagCase{16000, 64, 4}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.kbps) + " kbit/s, " +
                 std::to_string(c.jobs) + " jobs");
    std::int64_t length = 0;
    for (const char* format : {"wav", "mp3"}) {
      AudioSettings settings = testing::WriterSettingsFor(format, c.rate);
      settings.bitrate_kbps = c.kbps;
      settings.jobs = c.jobs;
      settings.title = "TEXT.TXT at 20 WPM";
      const std::string name = std::string("OUT.") + format;
      const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      std::vector<std::string_view> signs;
      // Over a minute, so that several threads encode pieces.
      for (int i = 0; i < 30; ++i) signs.insert(signs.end(), kText.begin(), kText.end());
      AudioWriter writer(TimingAt(20), settings, fd, name);
      writer.Write(Keyed(signs));
      const AudioSummary summary = writer.Finish();
      close(fd);
      if (std::string(format) == "wav") length = summary.samples;
      // The bitrate asked for: the tag needs none higher.
      if (std::string(format) == "mp3") {
        EXPECT_EQ(summary.bitrate_kbps, c.kbps);
      }
    }
    ASSERT_GT(length, 60 * c.rate);
    const ReadTag tag = ReadGaplessTag(ReadFile("OUT.mp3"));
    ASSERT_TRUE(tag.found);
    EXPECT_EQ(tag.encoder, "LAME");
    EXPECT_TRUE(tag.checksum_right);
    EXPECT_TRUE(tag.music_follows);
    EXPECT_EQ(tag.frames * tag.samples_per_frame - tag.delay - tag.padding, length);
    EXPECT_EQ(tag.delay, 576);
    EXPECT_LT(tag.padding, 2 * tag.samples_per_frame);
  }
}

class Mp3PiecesTest : public testing::TempDirTest {
 protected:
  AudioSummary Write(const std::string& name, int jobs, int rate, int kbps) {
    AudioSettings settings = testing::WriterSettingsFor("mp3", rate);
    settings.bitrate_kbps = kbps;
    settings.jobs = jobs;
    settings.title = "LONG.TXT at 20 WPM";
    // Four minutes: a first piece of a minute, then pieces of a quarter.
    std::vector<std::string_view> signs;
    for (int i = 0; i < 80; ++i) {
      signs.insert(signs.end(), kText.begin(), kText.end());
      signs.push_back(" ");
    }
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    AudioWriter writer(TimingAt(20), settings, fd, name);
    writer.Write(Keyed(signs));
    const AudioSummary summary = writer.Finish();
    close(fd);
    return summary;
  }
};

// A recording encoded in pieces on several threads decodes to the same
// tones as one encoder's, each on the same sample, and the same length;
// the seams are as silent as the gaps they lie in.
TEST_F(Mp3PiecesTest, PiecesOnSeveralThreadsDecodeToTheSameTonesAsOneEncoder) {
  // Without the gapless tag (the delay out of the opening silence), and
  // with it, rewritten for the whole file.
  for (const auto& [rate, kbps] : {std::pair{16000, 32}, std::pair{8000, 16}, std::pair{22050, 48},
                                   std::pair{16000, 64}, std::pair{44100, 128}}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz at " + std::to_string(kbps) + " kbit/s");
    const AudioSummary one = Write("ONE.MP3", 1, rate, kbps);
    const AudioSummary many = Write("MANY.MP3", 4, rate, kbps);
    // The same frames: the same size where frames are whole bytes (at
    // 22050 Hz each encoder pads its own frames to the byte).
    if (rate % 8000 == 0) {
      EXPECT_EQ(one.bytes, many.bytes);
    }
    EXPECT_EQ(ReadFile("ONE.MP3").substr(0, 4), ReadFile("MANY.MP3").substr(0, 4));
    const std::string many_bytes = ReadFile("MANY.MP3");
    EXPECT_EQ(many_bytes.substr(many_bytes.size() - 128, 3), "TAG");
    if (Installed("mp3val")) {
      EXPECT_EQ(std::system("mp3val MANY.MP3 | grep -q -e WARNING -e PROBLEM"), 256)
          << "mp3val finds fault with the joined file";
    } else if (testing::UnderCi()) {
      ADD_FAILURE() << "mp3val is not installed";
    }
    for (const char* decoder : {"ffmpeg", "mpg123"}) {
      SCOPED_TRACE(decoder);
      const std::vector<std::int16_t> a = Decoded(decoder, "ONE.MP3");
      const std::vector<std::int16_t> b = Decoded(decoder, "MANY.MP3");
      ASSERT_EQ(a.size(), b.size());
      const std::vector<Mark> marks_a = DetectMarks(a, kDefaultToneHz, rate);
      const std::vector<Mark> marks_b = DetectMarks(b, kDefaultToneHz, rate);
      ASSERT_EQ(marks_a.size(), marks_b.size());
      ASSERT_GT(marks_a.size(), 1000u);
      for (std::size_t i = 0; i < marks_a.size(); ++i) {
        ASSERT_NEAR(marks_a[i].start, marks_b[i].start, 0.5) << "tone " << i;
        ASSERT_NEAR(marks_a[i].end, marks_b[i].end, 0.5) << "tone " << i;
      }
      // Between the tones both are silent to within the codec's noise.
      for (std::size_t i = 0; i + 1 < marks_b.size(); ++i) {
        const auto from = static_cast<std::size_t>(marks_b[i].end) + rate / 100;
        const auto to = static_cast<std::size_t>(marks_b[i + 1].start) - rate / 100;
        for (std::size_t s = from; s < to; ++s) {
          ASSERT_LT(std::abs(b[s] - a[s]), 200) << "sample " << s;
        }
      }
    }
  }
}

}  // namespace
}  // namespace morsemid
