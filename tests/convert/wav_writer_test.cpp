#include "convert/outputs/audio/wav_writer.h"
#include "convert/sound/sample_counter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstring>

#include "core/error_stop.h"
#include "convert/outputs/audio/flac_output.h"
#include "support/audio_file.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::DecodedAudio;
using testing::Keyed;
using testing::ReadAudio;
using testing::StopFrom;

std::uint64_t Field(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

Timing TimingAt(int wpm, std::array<double, kStretchKinds> units = {1, 3, 1, 3, 7}) {
  Timing timing;
  timing.wpm = wpm;
  timing.unit_microseconds = 1'200'000 / wpm;
  timing.units = units;
  return timing;
}

AudioSettings SettingsFor(int rate) {
  AudioSettings settings;
  settings.sample_rate = rate;
  settings.title = "CQ DE IW0ABC [20 WPM]";
  return settings;
}

const std::vector<std::string_view> kSigns{"-.-.", "--.-", " ", "-..", ".", " ", "..", ".--",
                                           "-----", ".-", "-...", "-.-."};

// The plain PCM header every reader takes: tag 1, mono, 16 bits, the
// lengths of the data and of the whole file; RF64 from the first byte a
// RIFF file cannot count.
TEST(WavHeaderTest, PlainPcmUpTo4GiBThenRf64) {
  const std::string small = WavHeader(1000, 16000, 42);
  ASSERT_EQ(small.size(), 44u);
  EXPECT_EQ(small.substr(0, 4), "RIFF");
  EXPECT_EQ(Field(small, 4, 4), 36u + 2000 + 42);
  EXPECT_EQ(small.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(small, 16, 4), 16u);
  EXPECT_EQ(Field(small, 20, 2), 1u);      // WAVE_FORMAT_PCM
  EXPECT_EQ(Field(small, 22, 2), 1u);      // mono
  EXPECT_EQ(Field(small, 24, 4), 16000u);  // sample rate
  EXPECT_EQ(Field(small, 28, 4), 32000u);  // bytes per second
  EXPECT_EQ(Field(small, 32, 2), 2u);      // block align
  EXPECT_EQ(Field(small, 34, 2), 16u);     // bits
  EXPECT_EQ(small.substr(36, 4), "data");
  EXPECT_EQ(Field(small, 40, 4), 2000u);

  // The largest RIFF file: its size field is 0xFFFFFFFF exactly.
  const std::int64_t most = (0xFFFFFFFFLL - 36 - 1) / 2;
  const std::string largest = WavHeader(most, 16000, 1);
  EXPECT_EQ(largest.substr(0, 4), "RIFF");
  EXPECT_EQ(Field(largest, 4, 4), 0xFFFFFFFFu);

  const std::string rf64 = WavHeader(most + 1, 16000, 1);
  ASSERT_EQ(rf64.size(), 80u);
  EXPECT_EQ(rf64.substr(0, 4), "RF64");
  EXPECT_EQ(Field(rf64, 4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(rf64.substr(8, 8), "WAVEds64");
  EXPECT_EQ(Field(rf64, 16, 4), 28u);
  EXPECT_EQ(Field(rf64, 20, 8), 72u + 2 * static_cast<std::uint64_t>(most + 1) + 1);
  EXPECT_EQ(Field(rf64, 28, 8), 2 * static_cast<std::uint64_t>(most + 1));
  EXPECT_EQ(Field(rf64, 36, 8), static_cast<std::uint64_t>(most + 1));
  EXPECT_EQ(rf64.substr(48, 4), "fmt ");
  EXPECT_EQ(Field(rf64, 56, 2), 1u);
  EXPECT_EQ(rf64.substr(72, 4), "data");
  EXPECT_EQ(Field(rf64, 76, 4), 0xFFFFFFFFu);
}

TEST(WavHeaderTest, TagsAreAnInfoListOfEvenChunks) {
  const std::string tags = WavTags("CQ");
  EXPECT_EQ(tags, std::string("LIST\x22\0\0\0INFOINAM\x03\0\0\0CQ\0\0ISFT\x09\0\0\0morsemid\0\0", 42));
  EXPECT_EQ(Field(tags, 4, 4) + 8, tags.size());
  // A book's chapter: its album, artist and number (WAV has no total).
  const std::string chapter = WavTags("CQ", "", SetTags{"B", "Me", 2, 3});
  EXPECT_EQ(chapter, std::string("LIST\x42\0\0\0INFOINAM\x03\0\0\0CQ\0\0IPRD\x02\0\0\0B\0"
                                 "IART\x03\0\0\0Me\0\0ITRK\x02\0\0\0" "2\0ISFT\x09\0\0\0morsemid\0\0",
                                 74));
}

class WavWriterTest : public testing::TempDirTest {
 protected:
  // The timeline written as the conversion writes it: counted first, then
  // a few stretches per call.
  std::string Write(const Timing& timing, const AudioSettings& settings,
                    const std::vector<Stretch>& timeline, AudioSummary* summary = nullptr) {
    SampleCounter counter(timing, settings.sample_rate);
    counter.Write(timeline);
    MemorySink sink;
    WavWriter writer(sink, timing, settings, counter.samples());
    const std::span<const Stretch> all(timeline);
    for (std::size_t at = 0; at < all.size(); at += 3) {
      writer.Write(all.subspan(at, std::min<std::size_t>(3, all.size() - at)));
    }
    const AudioSummary done = writer.Finish();
    if (summary != nullptr) *summary = done;
    EXPECT_EQ(static_cast<std::size_t>(done.bytes), sink.bytes().size());
    return sink.bytes();
  }
};

// The program's own writer renders what the audio writer renders: the
// samples of a lossless file through libsndfile, sample for sample, at
// whole units and with stretched gaps.
TEST_F(WavWriterTest, SamplesAreTheAudioWritersSampleForSample) {
  struct Case {
    Timing timing;
    int rate;
    double rise_ms;
  };
  const Case cases[] = {{TimingAt(20), 16000, 5},
                        {TimingAt(33, {1, 3, 1, 4.7, 11.3}), 44100, 0},
                        {TimingAt(60), 8000, 20}};
  const std::vector<Stretch> timeline = Keyed(kSigns);
  for (const Case& c : cases) {
    AudioSettings settings = SettingsFor(c.rate);
    settings.rise_ms = c.rise_ms;
    WriteFile("OUT.WAV", Write(c.timing, settings, timeline));
    const DecodedAudio ours = ReadAudio("OUT.WAV");
    EXPECT_EQ(ours.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(ours.sample_rate, c.rate);
    EXPECT_EQ(ours.title, "CQ DE IW0ABC [20 WPM]");

    AudioSettings flac = settings;
    flac.sndfile_format = FlacCodec().sndfile_format;
    const int fd = open("OUT.FLAC", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
      AudioWriter writer(c.timing, flac, fd, "OUT.FLAC");
      writer.Write(timeline);
      writer.Finish();
    }
    close(fd);
    const DecodedAudio theirs = ReadAudio("OUT.FLAC");
    ASSERT_FALSE(theirs.samples.empty());
    EXPECT_EQ(ours.samples, theirs.samples) << c.rate << " Hz";
  }
}

// Under 4 GiB a WAV file is a RIFF file with plain PCM (format tag 1, not
// the extensible header RF64 starts from), 16-bit mono, the samples right
// after its 44 bytes and the tags after them.
TEST_F(WavWriterTest, ASmallWavFileIsPlainPcm) {
  AudioSummary summary;
  const std::string bytes = Write(TimingAt(20), SettingsFor(16000), Keyed(kSigns), &summary);
  EXPECT_EQ(bytes.substr(0, 44), WavHeader(summary.samples, 16000, WavTags("CQ DE IW0ABC [20 WPM]").size()));
  EXPECT_EQ(bytes.size(), 44 + 2 * static_cast<std::size_t>(summary.samples) +
                              WavTags("CQ DE IW0ABC [20 WPM]").size());
  EXPECT_TRUE(bytes.ends_with(WavTags("CQ DE IW0ABC [20 WPM]")));
  EXPECT_DOUBLE_EQ(summary.seconds, static_cast<double>(summary.samples) / 16000);
}

TEST_F(WavWriterTest, ATimelineOfAnotherLengthThanCountedIsRefused) {
  const std::vector<Stretch> timeline = Keyed(kSigns);
  MemorySink sink;
  WavWriter writer(sink, TimingAt(20), SettingsFor(16000), 10);
  writer.Write(timeline);
  EXPECT_EQ(StopFrom([&] { writer.Finish(); }).message(), "Illegal function call");
}

}  // namespace
}  // namespace morsemid
