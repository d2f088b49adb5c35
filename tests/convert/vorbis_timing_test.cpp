// Ogg Vorbis, still encoded by libsndfile on one core: decoded by ffmpeg,
// every tone within 2 ms of the WAV file's once the codec's delay is taken
// out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "convert/outputs/sndfile/audio_writer.h"
#include "support/audio_file.h"
#include "support/mark_detector.h"
#include "support/temp_dir.h"
#include "support/writer_settings.h"

namespace morsemid {
namespace {

using testing::DetectMarks;
using testing::DecodedByFfmpeg;
using testing::Mark;

class VorbisTimingTest : public testing::TempDirTest {
 protected:
  // Both formats are written from the same signs and timing, so differences between the two files
  // come from the encoding and not from the keying.
  void Write(const char* format, const std::string& name, int rate, int wpm) {
    AudioSettings settings = testing::WriterSettingsFor(format, rate);
    Timing timing;
    timing.wpm = wpm;
    // At 20 WPM a unit lasts 60,000 microseconds, at 60 WPM 20,000.
    timing.unit_microseconds = 1'200'000 / wpm;
    timing.units = {1, 3, 1, 3, 7};
    std::vector<std::string_view> signs;
    // One round holds 22 dots and dashes, so ten rounds give 220 tones, well above the 100 the
    // test asks for.
    for (int i = 0; i < 10; ++i) {
      for (const char* sign : {".--.", ".-", ".-.", "..", "...", " ", "-.-.", "--.-", " "}) {
        signs.push_back(sign);
      }
    }
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    AudioWriter writer(timing, settings, fd, name);
    writer.Write(testing::Keyed(signs));
    writer.Finish();
    close(fd);
  }
};
TEST_F(VorbisTimingTest, EveryToneLiesWithin2MsOfTheWavFilesAfterTheDelay) {
  for (const auto& [rate, wpm] : {std::pair{16000, 20}, std::pair{48000, 20}, std::pair{8000, 40},
                                  std::pair{22050, 60}}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(wpm) + " WPM");
    Write("wav", "OUT.WAV", rate, wpm);
    Write("ogg", "OUT.OGG", rate, wpm);
    const std::vector<Mark> expected =
        DetectMarks(testing::ReadAudio("OUT.WAV").samples, kDefaultToneHz, rate);
    const std::vector<Mark> marks = DetectMarks(DecodedByFfmpeg("OUT.OGG", rate), kDefaultToneHz, rate);
    // Has to stop the test on a mismatch: the loops below index both lists with the same i.
    ASSERT_EQ(marks.size(), expected.size());
    ASSERT_GT(marks.size(), 100u);
    // The delay is estimated as the mean displacement of all starts and ends, hence the division
    // by twice the number of tones. If every edge came 5 samples late, the sum would be 10 per
    // tone and the shift 5.
    double shift = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      shift += marks[i].start - expected[i].start + marks[i].end - expected[i].end;
    }
    shift /= 2.0 * static_cast<double>(marks.size());
    // Two milliseconds in samples: 32 at 16000 Hz, 44.1 at 22050 Hz.
    const double two_ms = rate / 500.0;
    EXPECT_LT(std::abs(shift), two_ms);
    // A mean can hide edges that err in opposite directions, such as a tone widened at both ends,
    // so each edge is also checked by itself.
    for (std::size_t i = 0; i < marks.size(); ++i) {
      ASSERT_NEAR(marks[i].start - shift, expected[i].start, two_ms) << "tone " << i;
      ASSERT_NEAR(marks[i].end - shift, expected[i].end, two_ms) << "tone " << i;
    }
  }
}

}  // namespace
}  // namespace morsemid
