// The keying as a listener hears it: every tone and gap timed at half
// amplitude on the decoded samples, against the ideal times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numeric>
#include <string>

#include "convert/outputs/sndfile/audio_writer.h"
#include "support/audio_file.h"
#include "support/mark_detector.h"
#include "support/temp_dir.h"
#include "support/writer_settings.h"

namespace morsemid {
namespace {

using testing::DetectMarks;
using testing::Keyed;
using testing::TimingAt;
using testing::Mark;
using testing::ReadAudio;
// "PARIS PARIS", then a sign of every element length for the ends.
const std::vector<std::string_view> kText{".--.", ".-",  ".-.", "..",  "...", " ",    ".--.",
                                          ".-",   ".-.", "..",  "...", " ",   "-.-.-"};

struct TimingCase {
  const char* format;
  int wpm;
  int rate;
  double rise_ms;
};

std::string Name(const TimingCase& c) {
  std::string rise = std::to_string(static_cast<int>(c.rise_ms * 10));
  return std::string(c.format) + std::to_string(c.wpm) + "Wpm" + std::to_string(c.rate) + "Hz" +
         "Rise" + rise;
}

class AudioTimingTest : public testing::TempDirTest,
                        public ::testing::WithParamInterface<TimingCase> {};

// Every tone starts and ends within a sample of its ideal instant, so
// every tone and gap has its ideal length within a sample; and the
// file's samples sum to zero (no DC) whatever the edges.
TEST_P(AudioTimingTest, EveryToneAndGapHasItsIdealLengthAtHalfAmplitude) {
  const TimingCase& c = GetParam();
  AudioSettings settings = testing::WriterSettingsFor(c.format, c.rate);
  settings.rise_ms = c.rise_ms;
  const Timing timing = TimingAt(c.wpm);
  const std::vector<Stretch> timeline = Keyed(kText);
  const std::string name = "OUT." + std::string(c.format);
  const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  {
    AudioWriter writer(timing, settings, fd, name);
    writer.Write(timeline);
    writer.Finish();
  }
  close(fd);
  const testing::DecodedAudio audio = ReadAudio(name);
  const std::vector<Mark> marks = DetectMarks(audio.samples, settings.tone_hz, c.rate);

  std::vector<Mark> ideal;
  double units = 0;
  for (const Stretch stretch : timeline) {
    const double start = units * static_cast<double>(timing.unit_microseconds) * c.rate / 1e6;
    units += timing.UnitsOf(stretch);
    const double end = units * static_cast<double>(timing.unit_microseconds) * c.rate / 1e6;
    if (IsTone(stretch)) ideal.push_back({start, end});
  }
  ASSERT_EQ(marks.size(), ideal.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    ASSERT_NEAR(marks[i].start, ideal[i].start, 1.0) << "tone " << i;
    ASSERT_NEAR(marks[i].end, ideal[i].end, 1.0) << "tone " << i;
  }
  EXPECT_EQ(std::accumulate(audio.samples.begin(), audio.samples.end(), std::int64_t{0}), 0);
}

std::vector<TimingCase> Cases() {
  std::vector<TimingCase> cases;
  for (const char* format : {"wav", "flac"}) {
    for (const int wpm : {5, 20, 25, 40, 60}) {
      for (const int rate : {8000, 11025, 16000, 22050, 44100, 48000}) {
        // Hard edges, the default, and the longest a dot allows.
        for (const double rise : {0.0, 5.0, 20.0}) cases.push_back({format, wpm, rate, rise});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Settings, AudioTimingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return Name(test.param); });

}  // namespace
}  // namespace morsemid
