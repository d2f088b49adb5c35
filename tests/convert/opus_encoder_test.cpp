// Ogg Opus files decoded by a real decoder (ffmpeg) at the file's rate:
// every tone where the WAV file has it, the WAV file's length, no DC, the
// bitrate asked for on average, on one thread or in pieces on several.
#include "convert/outputs/opus/opus_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>

#include "convert/outputs/opus/ogg_opus_pages.h"
#include "convert/outputs/opus/opus_library.h"
#include "convert/outputs/opus/opus_pieces.h"
#include "convert/outputs/sndfile/audio_writer.h"
#include "support/audio_file.h"
#include "support/band_measure.h"
#include "support/mark_detector.h"
#include "support/temp_dir.h"
#include "support/writer_settings.h"

namespace morsemid {
namespace {

using testing::DetectMarks;
using testing::Keyed;
using testing::DecodedByFfmpeg;
using testing::Installed;
using testing::TimingAt;
using testing::Mark;
const std::vector<std::string_view> kWords{".--.", ".-",    ".-.", "..", "...", " ",
                                           "-.-.", "--.-", " ",   "-..", ".",   " "};

// `words` times the words above.
std::vector<std::string_view> Text(int words) {
  std::vector<std::string_view> signs;
  for (int i = 0; i < words; ++i) signs.insert(signs.end(), kWords.begin(), kWords.end());
  return signs;
}
double Dc(const std::vector<std::int16_t>& samples) {
  const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
  return sum / static_cast<double>(samples.size());
}

struct Written {
  AudioSummary summary;
  std::vector<std::int16_t> decoded;
};

struct OpusCase {
  int rate;
  int kbps;
  int wpm;
  double rise_ms;
  int jobs = 1;
};

class OpusFileTest : public testing::TempDirTest {
 protected:
  AudioSummary Write(const char* format, const std::string& name, const OpusCase& c,
                     const std::vector<std::string_view>& text) {
    AudioSettings settings = testing::WriterSettingsFor(format, c.rate);
    settings.bitrate_kbps = c.kbps;
    settings.rise_ms = c.rise_ms;
    settings.jobs = c.jobs;
    settings.title = "TEXT.TXT at " + std::to_string(c.wpm) + " WPM";
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    AudioWriter writer(TimingAt(c.wpm), settings, fd, name);
    const std::vector<Stretch> timeline = Keyed(text);
    const std::span<const Stretch> all(timeline);
    // A few stretches at a time, as the keyer hands them over.
    for (std::size_t at = 0; at < all.size(); at += 7) {
      writer.Write(all.subspan(at, std::min<std::size_t>(7, all.size() - at)));
    }
    const AudioSummary summary = writer.Finish();
    close(fd);
    return summary;
  }

  // Every tone of `decoded` starts and ends within 2 ms of the WAV file's
  // at half amplitude, once the codec's own delay (the tones' mean shift)
  // is taken out; gives that delay in samples.
  static double ExpectSameMarks(const std::vector<std::int16_t>& wav,
                                const std::vector<std::int16_t>& decoded, int rate) {
    const std::vector<Mark> expected = DetectMarks(wav, kDefaultToneHz, rate);
    const std::vector<Mark> marks = DetectMarks(decoded, kDefaultToneHz, rate);
    EXPECT_EQ(marks.size(), expected.size());
    if (marks.size() != expected.size() || marks.empty()) return 0;
    double shift = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      shift += marks[i].start - expected[i].start + marks[i].end - expected[i].end;
    }
    shift /= 2.0 * static_cast<double>(marks.size());
    const double two_ms = rate / 500.0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_NEAR(marks[i].start - shift, expected[i].start, two_ms) << "tone " << i;
      EXPECT_NEAR(marks[i].end - shift, expected[i].end, two_ms) << "tone " << i;
    }
    return shift;
  }
};

class OpusTimingTest : public OpusFileTest, public ::testing::WithParamInterface<OpusCase> {};

// Decoded at the file's rate: the WAV file's length to the sample (the
// pre-skip and the last page's position trim both ends), every tone within
// 2 ms of the WAV's and no delay beyond that, no DC in the whole file, the
// bitrate asked for on average, the title tag.
TEST_P(OpusTimingTest, DecodesToTheWavFilesTonesAndLength) {
  const OpusCase& c = GetParam();
  ASSERT_TRUE(Installed("ffmpeg"));
  // Two minutes at any speed.
  const std::vector<std::string_view> text = Text(c.wpm);
  Write("wav", "OUT.WAV", c, text);
  const AudioSummary summary = Write("opus", "OUT.OPUS", c, text);
  const testing::DecodedAudio wav = testing::ReadAudio("OUT.WAV");
  const std::vector<std::int16_t> decoded = DecodedByFfmpeg("OUT.OPUS", c.rate);
  ASSERT_EQ(decoded.size(), wav.samples.size());
  EXPECT_EQ(summary.samples, static_cast<std::int64_t>(wav.samples.size()));
  const double shift = ExpectSameMarks(wav.samples, decoded, c.rate);
  EXPECT_LT(std::abs(shift), c.rate / 500.0);
  EXPECT_LT(std::abs(Dc(decoded)), 1.0);
  if (c.rise_ms >= kDefaultRiseMs && c.kbps >= 32) {
    // No clicks: 10 ms and more from every tone the codec's noise stays 30
    // dB under the tone (a tone at -6 dBFS). Below 32 kbit/s the codec's
    // noise comes to that or louder (at 12 kHz and 24 kbit/s within 1 %).
    const std::vector<Mark> marks = DetectMarks(wav.samples, kDefaultToneHz, c.rate);
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
      const auto from = static_cast<std::size_t>(marks[i].end) + c.rate / 100;
      const auto to = static_cast<std::size_t>(marks[i + 1].start) - c.rate / 100;
      for (std::size_t s = from; s < to; ++s) loudest = std::max(loudest, std::abs(decoded[s]));
    }
    EXPECT_LT(loudest, 32767 / 2 / 32);
  }
  const double kbps = static_cast<double>(std::filesystem::file_size("OUT.OPUS")) * 8 /
                      summary.seconds / 1000;
  EXPECT_NEAR(kbps, c.kbps, c.kbps * 0.1);
  // libsndfile reads it too: the same samples' count and the title.
  const testing::DecodedAudio read = testing::ReadAudio("OUT.OPUS");
  EXPECT_EQ(read.title, "TEXT.TXT at " + std::to_string(c.wpm) + " WPM");
  EXPECT_EQ(read.samples.size(), wav.samples.size());
}

INSTANTIATE_TEST_SUITE_P(
    RatesBitratesAndRises, OpusTimingTest,
    ::testing::Values(OpusCase{16000, 32, 20, 5}, OpusCase{16000, 32, 20, 0},
                      OpusCase{16000, 12, 20, 5}, OpusCase{16000, 64, 20, 0},
                      OpusCase{16000, 128, 20, 5}, OpusCase{8000, 16, 20, 5},
                      OpusCase{8000, 32, 20, 0}, OpusCase{12000, 24, 25, 5},
                      OpusCase{24000, 32, 30, 2}, OpusCase{48000, 64, 20, 0},
                      OpusCase{48000, 128, 40, 5}, OpusCase{48000, 256, 60, 20}),
    [](const auto& test) {
      return std::to_string(test.param.rate) + "HzAt" + std::to_string(test.param.kbps) +
             "Wpm" + std::to_string(test.param.wpm) + "Rise" +
             std::to_string(static_cast<int>(test.param.rise_ms));
    });

// A keyed tone is mostly silence: the file's average is the bitrate asked
// for all the same, from the lowest to the highest.
TEST_F(OpusFileTest, TheFileAveragesTheBitrateAskedFor) {
  for (const int rate : {8000, 16000, 48000}) {
    for (const int kbps : {6, 32, 64, 128, 256}) {
      const AudioSummary summary = Write("opus", "OUT.OPUS", {rate, kbps, 20, 5}, Text(10));
      const double got = static_cast<double>(std::filesystem::file_size("OUT.OPUS")) * 8 /
                         summary.seconds / 1000;
      EXPECT_NEAR(got, kbps, kbps * 0.1) << rate << " Hz at " << kbps << " kbit/s";
    }
  }
}

// The first page holds the identification header alone: one channel, the
// pre-skip (the lookahead on the 48 kHz clock), the input's rate; the
// second the comment header, with the vendor and the title.
TEST(OggOpusHeaderTest, TheHeadersDeclareThePreSkipTheRateAndTheTitle) {
  const OpusLibrary* opus = Opus();
  ASSERT_NE(opus, nullptr);
  for (const int rate : {8000, 12000, 16000, 24000, 48000}) {
    const OpusPlan plan = PlanOpus(*opus, rate, 32);
    EXPECT_EQ(plan.frame, rate / 50);
    EXPECT_GT(plan.lookahead, 0);
    const OggOpusHeader header = OpusHeaderFor(*opus, plan, "A.TXT at 20 WPM");
    const std::vector<unsigned char> head = OpusHeadPacket(header);
    ASSERT_EQ(head.size(), 19u);
    EXPECT_EQ(std::string(head.begin(), head.begin() + 8), "OpusHead");
    EXPECT_EQ(head[8], 1);
    EXPECT_EQ(head[9], 1);
    EXPECT_EQ(head[10] | head[11] << 8, plan.lookahead * 48000 / rate);
    EXPECT_EQ(head[12] | head[13] << 8 | head[14] << 16, rate);
    const std::vector<unsigned char> tags = OpusTagsPacket(header);
    const std::string text(tags.begin(), tags.end());
    EXPECT_EQ(text.substr(0, 8), "OpusTags");
    EXPECT_NE(text.find(opus->version_string()), std::string::npos);
    EXPECT_NE(text.find("TITLE=A.TXT at 20 WPM"), std::string::npos);
  }
  // A book's chapter: its tags among the comments, counted.
  const OggOpusHeader header =
      OpusHeaderFor(*opus, PlanOpus(*opus, 16000, 32), "CHAPTER ONE", "", SetTags{"BOOK", "ME", 1, 12});
  const std::vector<unsigned char> tags = OpusTagsPacket(header);
  const std::string text(tags.begin(), tags.end());
  const std::size_t count_at = 8 + 4 + std::string(opus->version_string()).size();
  EXPECT_EQ(tags[count_at] | tags[count_at + 1] << 8, 6);
  for (const char* comment : {"TITLE=CHAPTER ONE", "ALBUM=BOOK", "ARTIST=ME", "TRACKNUMBER=1", "TRACKTOTAL=12"}) {
    EXPECT_NE(text.find(comment), std::string::npos) << comment;
  }
}

// Four minutes: a first piece of a minute, then pieces of 16 s.
TEST_F(OpusFileTest, PiecesOnSeveralThreadsDecodeToTheSameTonesAsOneEncoder) {
  ASSERT_TRUE(Installed("ffmpeg"));
  for (const OpusCase& c : {OpusCase{16000, 32, 20, 5}, OpusCase{16000, 32, 20, 0},
                            OpusCase{48000, 64, 25, 5}, OpusCase{8000, 16, 20, 5}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.kbps) + " kbit/s, rise " +
                 std::to_string(c.rise_ms));
    OpusCase many = c;
    many.jobs = 4;
    const std::vector<std::string_view> text = Text(c.wpm * 2);
    const AudioSummary one_summary = Write("opus", "ONE.OPUS", c, text);
    const AudioSummary many_summary = Write("opus", "MANY.OPUS", many, text);
    // Constant bitrate: the same packets' sizes, the same pages.
    EXPECT_EQ(one_summary.bytes, many_summary.bytes);
    const std::vector<std::int16_t> a = DecodedByFfmpeg("ONE.OPUS", c.rate);
    const std::vector<std::int16_t> b = DecodedByFfmpeg("MANY.OPUS", c.rate);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), static_cast<std::size_t>(200 * c.rate));
    ExpectSameMarks(a, b, c.rate);
    EXPECT_LT(std::abs(Dc(b)), 1.0);
    // Between the tones the pieces are as quiet as the one encoder's file
    // to within the codec's noise (the pieces' encoders start afresh, so
    // at the complexity that analyses the signal their noise is not the
    // same noise): no click at a seam.
    const std::vector<Mark> marks = DetectMarks(a, kDefaultToneHz, c.rate);
    int one = 0;
    int pieces = 0;
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
      const auto from = static_cast<std::size_t>(marks[i].end) + c.rate / 100;
      const auto to = static_cast<std::size_t>(marks[i + 1].start) - c.rate / 100;
      for (std::size_t s = from; s < to; ++s) {
        one = std::max(one, std::abs(a[s]));
        pieces = std::max(pieces, std::abs(b[s]));
      }
    }
    EXPECT_LE(pieces, std::max(64, one + one / 4)) << "one encoder's loudest: " << one;
  }
}

// The energy of `samples` beyond `half_width` Hz either side of the tone,
// against the whole, in dB (Welch, windows of a quarter of a second or
// more, a power of two).
double EnergyBeyond(const std::vector<std::int16_t>& samples, int rate, double half_width) {
  std::size_t window = 1;
  while (window < static_cast<std::size_t>(rate / 4)) window *= 2;
  const std::vector<testing::Span> whole{{0, static_cast<std::int64_t>(samples.size())}};
  const std::vector<double> spectrum = testing::QuietSpectrum(samples, whole, window);
  const double bin_hz = static_cast<double>(rate) / static_cast<double>(window);
  double outside = 0;
  double total = 0;
  for (std::size_t bin = 0; bin < spectrum.size(); ++bin) {
    total += spectrum[bin];
    if (std::abs(static_cast<double>(bin) * bin_hz - kDefaultToneHz) > half_width) {
      outside += spectrum[bin];
    }
  }
  return 10 * std::log10(outside / total);
}

// As clean as the WAV file: at the bitrates a keyed tone is written at,
// the codec spreads no more energy beyond 250 Hz of the tone than the
// tone's own edges do, within 3 dB.
TEST_F(OpusFileTest, SpreadsNoMoreEnergyBeyondTheToneThanTheWavFile) {
  ASSERT_TRUE(Installed("ffmpeg"));
  for (const OpusCase& c : {OpusCase{16000, 32, 20, 5}, OpusCase{48000, 32, 20, 5},
                            OpusCase{16000, 32, 30, 2}, OpusCase{8000, 32, 20, 5}, 
                            OpusCase{16000, 24, 20, 5}, OpusCase{16000, 64, 20, 5}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.kbps) + " kbit/s, " +
                 std::to_string(c.wpm) + " WPM, rise " + std::to_string(c.rise_ms));
    const std::vector<std::string_view> text = Text(c.wpm / 2);
    Write("wav", "OUT.WAV", c, text);
    Write("opus", "OUT.OPUS", c, text);
    const double wav = EnergyBeyond(testing::ReadAudio("OUT.WAV").samples, c.rate, 250);
    const double opus = EnergyBeyond(DecodedByFfmpeg("OUT.OPUS", c.rate), c.rate, 250);
    EXPECT_LT(opus, wav + 3);
  }
}

}  // namespace
}  // namespace morsemid
