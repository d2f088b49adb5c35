#include "convert/outputs/sndfile/audio_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <numbers>

#include "convert/outputs/audio/flac_output.h"
#include "convert/outputs/audio/mp3_output.h"
#include "convert/outputs/audio/opus_output.h"
#include "convert/outputs/output_table.h"
#include "convert/outputs/audio/vorbis_output.h"
#include "convert/outputs/audio/wav_output.h"
#include "core/error_stop.h"
#include "support/audio_file.h"
#include "support/mark_detector.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"
#include "support/writer_settings.h"

namespace morsemid {
namespace {

using testing::DecodedAudio;
using testing::Keyed;
using testing::ReadAudio;
using testing::StopFrom;

constexpr double kPi = std::numbers::pi;

Timing TimingAt(int wpm, std::array<double, kStretchKinds> units = {1, 3, 1, 3, 7}) {
  Timing timing;
  timing.wpm = wpm;
  timing.unit_microseconds = 1'200'000 / wpm;
  timing.units = units;
  return timing;
}

const std::vector<std::string_view> kParis{".--.", ".-", ".-.", "..", "..."};

std::vector<std::string_view> Words(const std::vector<std::string_view>& word, int count) {
  std::vector<std::string_view> signs;
  for (int i = 0; i < count; ++i) {
    if (i > 0) signs.push_back(" ");
    signs.insert(signs.end(), word.begin(), word.end());
  }
  return signs;
}

AudioSettings SettingsFor(const char* format, int rate = 16000) {
  return testing::WriterSettingsFor(format, rate);
}

class AudioWriterTest : public testing::TempDirTest {
 protected:
  // Writes `timeline` into `name` as the keyer would: a few stretches per
  // call.
  AudioSummary WriteAudio(const std::string& name, const Timing& timing,
                          const AudioSettings& settings, const std::vector<Stretch>& timeline) {
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    AudioSummary summary;
    {
      AudioWriter writer(timing, settings, fd, name);
      const std::span<const Stretch> all(timeline);
      for (std::size_t at = 0; at < all.size(); at += 5) {
        writer.Write(all.subspan(at, std::min<std::size_t>(5, all.size() - at)));
      }
      summary = writer.Finish();
    }
    close(fd);
    return summary;
  }
};

// Where each stretch of a timeline lies in samples, worked out from the
// ideal times: the nearest sample to the sum of the stretches before it.
struct Placed {
  Stretch stretch;
  std::int64_t start;
  std::int64_t end;
};

std::vector<Placed> Place(const Timing& timing, int rate, const std::vector<Stretch>& timeline) {
  std::vector<Placed> placed;
  long double units = 0;
  auto at = [&](long double u) {
    return std::llround(u * static_cast<long double>(timing.unit_microseconds) * rate / 1e6L);
  };
  for (const Stretch stretch : timeline) {
    const std::int64_t start = at(units);
    units += timing.UnitsOf(stretch);
    placed.push_back({stretch, start, at(units)});
  }
  return placed;
}

// The samples the timeline should give, to within 16-bit rounding: each
// tone a sine at -6 dBFS, odd about the tone's middle, under raised-cosine
// edges `edge` samples long centred on the tone's keyed start and end
// (sample i taken at instant i; a hard edge half way on it); silence
// elsewhere.
std::vector<double> ExpectedSamples(double frequency, int rate, int edge,
                                    const std::vector<Placed>& placed, std::int64_t total) {
  std::vector<double> expected(static_cast<std::size_t>(total), 0.0);
  auto rise = [&](double distance) {
    if (edge == 0) return distance > 0 ? 1.0 : distance == 0 ? 0.5 : 0.0;
    const double position = std::clamp(distance / edge + 0.5, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * position);
  };
  for (const Placed& p : placed) {
    if (!IsTone(p.stretch)) continue;
    const auto start = static_cast<double>(p.start);
    const auto end = static_cast<double>(p.end);
    // A hard-edged tone holds the nearest whole number of half cycles.
    const double pitch =
        edge > 0 ? frequency
                 : std::max(1.0, std::round(2 * frequency * (end - start) / rate)) * rate /
                       (2 * (end - start));
    for (std::int64_t i = p.start - edge; i <= p.end + edge; ++i) {
      const auto time = static_cast<double>(i);
      const double gain = std::min(rise(time - start), rise(end - time));
      if (gain == 0) continue;
      expected.at(static_cast<std::size_t>(i)) =
          32767.0 * std::pow(10.0, -6.0 / 20.0) * gain *
          std::sin(2 * kPi * pitch * (time - (start + end) / 2) / rate);
    }
  }
  return expected;
}

struct PcmCase {
  const char* name;
  const char* format;  // a lossless one
  Timing timing;
  int rate;
  double tone_hz;
  double rise_ms;
  int edge;  // the edge in samples the tones get
  int words;
};

class AudioPcmTest : public AudioWriterTest, public ::testing::WithParamInterface<PcmCase> {};

// Every tone passes half amplitude on the sample the timeline puts it at,
// with its raised-cosine edges, its pitch and level; the gaps are silent
// beyond the edges; the
// file lasts exactly as long as the MIDI file plays.
TEST_P(AudioPcmTest, TonesLieWhereTheTimelinePutsThemToTheSample) {
  const PcmCase& c = GetParam();
  AudioSettings settings = SettingsFor(c.format, c.rate);
  settings.tone_hz = c.tone_hz;
  settings.rise_ms = c.rise_ms;
  const std::vector<Stretch> timeline = Keyed(Words(kParis, c.words));
  const std::string name = "OUT." + std::string(HandlerNamed(c.format)->name);
  const AudioSummary summary = WriteAudio(name, c.timing, settings, timeline);

  const DecodedAudio audio = ReadAudio(name);
  const std::vector<Placed> placed = Place(c.timing, c.rate, timeline);
  long double units = 0;
  for (const Stretch stretch : timeline) units += c.timing.UnitsOf(stretch);
  const std::int64_t total =
      std::llround(units * static_cast<long double>(c.timing.unit_microseconds) * c.rate / 1e6L);
  ASSERT_EQ(audio.frames, total);
  ASSERT_EQ(static_cast<std::int64_t>(audio.samples.size()), total);
  EXPECT_EQ(summary.samples, total);
  EXPECT_DOUBLE_EQ(summary.seconds, static_cast<double>(total) / c.rate);
  EXPECT_EQ(summary.bytes, static_cast<std::int64_t>(std::filesystem::file_size(name)));
  EXPECT_EQ(audio.sample_rate, c.rate);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.title, "PARIS.TXT at 20 WPM");

  const std::vector<double> expected = ExpectedSamples(c.tone_hz, c.rate, c.edge, placed, total);
  for (std::int64_t i = 0; i < total; ++i) {
    ASSERT_NEAR(audio.samples[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)],
                0.5 + 1e-9)
        << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AudioPcmTest,
    ::testing::Values(
        PcmCase{"Default", "wav", TimingAt(20), 16000, 740, 5, 80, 3},
        PcmCase{"Flac", "flac", TimingAt(20), 16000, 740, 5, 80, 3},
        // A unit of 92 307 us is 4 070.74 samples: tones alternate in length.
        PcmCase{"OddUnitAt44k", "wav", TimingAt(13), 44100, 600, 5, 221, 4},
        PcmCase{"HardEdges", "wav", TimingAt(5), 8000, 1000, 0, 0, 1},
        PcmCase{"LongEdges", "flac", TimingAt(17), 22050, 2000, 20, 441, 2},
        // A dot of 20 ms at 60 WPM: a 20 ms rise is the most it may have.
        PcmCase{"RiseOfADot", "wav", TimingAt(60), 16000, 740, 20, 320, 3},
        // A dot of 19.35 ms at 62 WPM: a 20 ms rise is cut to a dot.
        PcmCase{"RiseCutToADot", "wav", TimingAt(62), 16000, 740, 20, 309, 3},
        // Wider gaps between signs and words, in fractions of a unit.
        PcmCase{"FractionalGaps", "wav", TimingAt(18, {1, 3, 1, 4.4, 9.65}), 48000, 200, 5, 240,
                3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(EdgeForTest, TheRiseIsADotAtMost) {
  struct Case {
    Timing timing;
    int rate;
    double rise_ms;
    int samples;
    bool shortened;
  };
  for (const Case& c : {Case{TimingAt(20), 16000, 5, 80, false},
                        Case{TimingAt(20), 16000, 20, 320, false},
                        Case{TimingAt(20), 16000, 0, 0, false},
                        Case{TimingAt(2), 48000, 20, 960, false},
                        Case{TimingAt(20), 44100, 2.5, 110, false},  // 110.25 samples
                        Case{TimingAt(40), 16000, 20, 320, false},
                        Case{TimingAt(60), 16000, 20, 320, false},
                        // A dot of 309.68 samples: at most 309 for each edge.
                        Case{TimingAt(62), 16000, 20, 309, true},
                        Case{TimingAt(80), 16000, 15, 240, false},
                        Case{TimingAt(20), 22050, 20, 441, false},
                        // Wider gaps leave the limit at the shortest: a dot.
                        Case{TimingAt(80, {1, 3, 1, 5, 9}), 16000, 20, 240, true}}) {
    const EdgeLength edge = EdgeFor(c.timing, c.rate, c.rise_ms);
    EXPECT_EQ(edge.samples, c.samples) << c.timing.wpm << " WPM, " << c.rise_ms << " ms";
    EXPECT_EQ(edge.shortened, c.shortened) << c.timing.wpm << " WPM, " << c.rise_ms << " ms";
  }
  Timing odd = TimingAt(20);
  odd.unit_microseconds = 15'001;  // 661.54 samples
  EXPECT_EQ(EdgeFor(odd, 44100, 20).samples, 661);
  EXPECT_TRUE(EdgeFor(odd, 44100, 20).shortened);
}

TEST_F(AudioWriterTest, TheSummaryStatesAShortenedRise) {
  AudioSettings settings = SettingsFor("wav");
  settings.rise_ms = 20;
  const AudioSummary summary = WriteAudio("OUT.WAV", TimingAt(80), settings, Keyed(kParis));
  EXPECT_TRUE(summary.rise_shortened);
  EXPECT_DOUBLE_EQ(summary.rise_ms, 15.0);
}

struct CodecCase {
  const char* format;
  int rate;
  int bitrate_kbps;
  int major;               // SF_FORMAT_* read back
  std::int64_t padding;    // decoded samples the codec may add at the end
  double most_kbps;        // the largest bitrate the file may have
};

class AudioCodecTest : public AudioWriterTest, public ::testing::WithParamInterface<CodecCase> {};

// Each format read back: its rate, one channel, the length within the
// codec's own padding, the title tag, the pitch and the level of the tone,
// nothing clipped, and no more bits than its bitrate allows.
TEST_P(AudioCodecTest, EveryFormatReadsBackAsTheSameMorse) {
  const CodecCase& c = GetParam();
  AudioSettings settings = SettingsFor(c.format, c.rate);
  settings.bitrate_kbps = c.bitrate_kbps;
  OutputSettings asked = DefaultSettings(*HandlerNamed(c.format));
  asked.sample_rate = c.rate;
  asked.bitrate_kbps = c.bitrate_kbps;
  ASSERT_EQ(CheckSettings(*HandlerNamed(c.format), asked), std::nullopt);
  const Timing timing = TimingAt(20);
  // Dashes of 180 ms for the pitch, then twenty words.
  std::vector<std::string_view> signs{"-----", " "};
  const std::vector<std::string_view> words = Words(kParis, 20);
  signs.insert(signs.end(), words.begin(), words.end());
  const std::vector<Stretch> timeline = Keyed(signs);
  const std::string name = std::string("OUT.") + HandlerNamed(c.format)->Extension();
  const AudioSummary summary = WriteAudio(name, timing, settings, timeline);

  const DecodedAudio audio = ReadAudio(name);
  EXPECT_EQ(audio.format & SF_FORMAT_TYPEMASK, c.major);
  EXPECT_EQ(audio.sample_rate, c.rate);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.title, "PARIS.TXT at 20 WPM");
  const auto decoded = static_cast<std::int64_t>(audio.samples.size());
  EXPECT_GE(decoded, summary.samples);
  EXPECT_LE(decoded, summary.samples + c.padding);

  // The codec may delay the sound: the first tone's start at half
  // amplitude gives the shift, which must lie within the padding.
  const std::vector<Placed> placed = Place(timing, c.rate, timeline);
  const std::vector<testing::Mark> marks = testing::DetectMarks(audio.samples, 740, c.rate);
  ASSERT_FALSE(marks.empty());
  const std::int64_t shift = std::llround(marks[0].start - static_cast<double>(placed[1].start));
  EXPECT_GE(shift, -2);
  EXPECT_LE(shift, c.padding + 2);

  // The third dash, well inside the tone: its zero crossings give the
  // pitch, its peaks the level.
  const Placed& dash = placed[5];
  ASSERT_EQ(dash.stretch, Stretch::kDash);
  const std::int64_t from = dash.start + shift + c.rate / 50;
  const std::int64_t to = dash.end + shift - c.rate / 50;
  int crossings = 0;
  double peak = 0;
  std::int64_t first = -1;
  std::int64_t last = -1;
  for (std::int64_t i = from; i < to; ++i) {
    const auto a = audio.samples[static_cast<std::size_t>(i)];
    const auto b = audio.samples[static_cast<std::size_t>(i + 1)];
    peak = std::max(peak, std::abs(static_cast<double>(a)));
    if (a < 0 && b >= 0) {
      if (first < 0) first = i;
      last = i;
      ++crossings;
    }
  }
  ASSERT_GT(crossings, 10);
  const double pitch = (crossings - 1) * static_cast<double>(c.rate) / static_cast<double>(last - first);
  EXPECT_NEAR(pitch, 740, 3);
  EXPECT_NEAR(20 * std::log10(peak / 32767.0), -6.0, 1.0);
  for (const std::int16_t sample : audio.samples) {
    ASSERT_LT(std::abs(static_cast<int>(sample)), 32767) << "clipped";
  }
  const double kbps = static_cast<double>(summary.bytes) * 8 / summary.seconds / 1000;
  EXPECT_LE(kbps, c.most_kbps);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioCodecTest,
    ::testing::Values(CodecCase{"wav", 16000, 32, SF_FORMAT_WAVEX, 0, 257},
                      CodecCase{"flac", 16000, 32, SF_FORMAT_FLAC, 0, 257},
                      CodecCase{"flac", 44100, 32, SF_FORMAT_FLAC, 0, 706},
                      CodecCase{"ogg", 16000, 32, SF_FORMAT_OGG, 0, 40},
                      CodecCase{"ogg", 48000, 32, SF_FORMAT_OGG, 0, 48},
                      CodecCase{"opus", 16000, 32, SF_FORMAT_OGG, 0, 36},
                      CodecCase{"opus", 48000, 64, SF_FORMAT_OGG, 0, 70},
                      CodecCase{"opus", 8000, 24, SF_FORMAT_OGG, 0, 27},
                      // LAME's delay and padding: up to three frames.
                      CodecCase{"mp3", 16000, 32, SF_FORMAT_MPEG, 3 * 576, 34},
                      CodecCase{"mp3", 44100, 64, SF_FORMAT_MPEG, 3 * 1152, 67},
                      CodecCase{"mp3", 8000, 16, SF_FORMAT_MPEG, 3 * 576, 17.5}),
    [](const auto& test) {
      return std::string(test.param.format) + std::to_string(test.param.rate) + "At" +
             std::to_string(test.param.bitrate_kbps);
    });

// MP3 at 32 kbit/s: a one-hour text comes to about 15 MB or less.
TEST_F(AudioWriterTest, Mp3HitsItsBitrate) {
  for (const int kbps : {24, 32, 64}) {
    AudioSettings settings = SettingsFor("mp3");
    settings.bitrate_kbps = kbps;
    const AudioSummary summary =
        WriteAudio("OUT.MP3", TimingAt(20), settings, Keyed(Words(kParis, 10)));
    const double got = static_cast<double>(summary.bytes) * 8 / summary.seconds / 1000;
    EXPECT_NEAR(got, kbps, kbps * 0.05 + 1) << kbps;
  }
}

// A full disk in the middle of an encoding: a file-size limit (with
// SIGXFSZ ignored, as the program does) makes the writes fail with EFBIG,
// which is "Disk full". Run in a child so the limit stays there.
class AudioDiskFullTest : public AudioWriterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioDiskFullTest, AFullDiskIsTheDiskFullErrorStop) {
  const char* format = GetParam();
  const std::string name = std::string("OUT.") + HandlerNamed(format)->Extension();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{20'000, 20'000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int status = 3;
    try {
      WriteAudio(name, TimingAt(20), SettingsFor(format), Keyed(Words(kParis, 60)));
      status = 2;  // no error at all
    } catch (const ErrorStop& stop) {
      status = stop.message() == "Disk full" && stop.where() == "while writing " + name ? 0 : 1;
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another error stop, 2: no error, 3: another exception";
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioDiskFullTest,
                         ::testing::Values("wav", "flac", "ogg", "opus", "mp3"));

TEST_F(AudioWriterTest, NothingIsWrittenAfterFinish) {
  const int fd = open("OUT.WAV", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  AudioWriter writer(TimingAt(20), SettingsFor("wav"), fd, "OUT.WAV");
  const std::vector<Stretch> timeline = Keyed(kParis);
  writer.Write(timeline);
  writer.Finish();
  const ErrorStop stop = StopFrom([&] { writer.Write(timeline); });
  EXPECT_EQ(stop.message(), "Illegal function call");
  close(fd);
}

}  // namespace
}  // namespace morsemid
