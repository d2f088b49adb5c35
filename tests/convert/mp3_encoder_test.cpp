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
// (or at most one frame more, all silence, where the frame has no room for
// the gapless tag), its first tone lies on the WAV's samples (no shift
// matches better), and from 32 kbit/s every tone starts and ends within
// 0.1 ms of the WAV's at half amplitude.
TEST_P(Mp3GaplessTest, EveryToneFallsWhereTheWavFileHasIt) {
  const Mp3Case& c = GetParam();
  Write("wav", "OUT.WAV");
  const AudioSummary summary = Write("mp3", "OUT.MP3");
  const testing::DecodedAudio wav = testing::ReadAudio("OUT.WAV");
  const std::vector<Mark> expected = DetectMarks(wav.samples, kDefaultToneHz, c.rate);
  const auto length = static_cast<std::int64_t>(wav.samples.size());
  const std::int64_t frame = c.rate >= 32000 ? 1152 : 576;
  for (const char* decoder : {"ffmpeg", "mpg123"}) {
    if (!Installed(decoder)) {
      ADD_FAILURE() << decoder << " is not installed";
      continue;
    }
    SCOPED_TRACE(decoder);
    const std::vector<std::int16_t> decoded = Decoded(decoder, "OUT.MP3");
    const auto got = static_cast<std::int64_t>(decoded.size());
    EXPECT_GE(got, length);
    EXPECT_LT(got, length + frame);
    for (std::int64_t i = length; i < got; ++i) {
      ASSERT_LT(std::abs(decoded[static_cast<std::size_t>(i)]), 64)
          << "after the end, sample " << i;
    }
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

// Where the frame has no room for the gapless tag, the encoder's delay is
// taken out of the opening silence; where that is too short, the bitrate
// goes up to the lowest with room for the tag.
TEST(Mp3PlanTest, TagWhereItFitsElseTheDelayOutOfTheSilenceElseAHigherBitrate) {
  const LameLibrary* lame = Lame();
  ASSERT_NE(lame, nullptr);
  const Mp3Plan tagged = PlanMp3(*lame, 16000, 40, 4000);
  EXPECT_TRUE(tagged.tagged);
  EXPECT_EQ(tagged.bitrate_kbps, 40);
  EXPECT_EQ(tagged.dropped, 0);
  const Mp3Plan compensated = PlanMp3(*lame, 16000, 32, 4000);
  EXPECT_FALSE(compensated.tagged);
  EXPECT_EQ(compensated.bitrate_kbps, 32);
  EXPECT_EQ(compensated.dropped, 576 + kMp3DecoderDelay);
  EXPECT_FALSE(compensated.raised);
  const Mp3Plan raised = PlanMp3(*lame, 16000, 32, 1104);
  EXPECT_TRUE(raised.tagged);
  EXPECT_TRUE(raised.raised);
  EXPECT_EQ(raised.bitrate_kbps, 40);
  const Mp3Plan low = PlanMp3(*lame, 8000, 8, 480);
  EXPECT_TRUE(low.raised);
  EXPECT_EQ(low.bitrate_kbps, 24);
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
