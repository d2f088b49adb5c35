/*
 * Checks that a WAV file rendered in pieces on several workers has the same bytes as one written
 * in order. One timeline is counted first, because both writers are given its length in samples up
 * front. It is then keyed into an in-order writer over memory and into the piece writer over a
 * real descriptor, and the two results are compared. Two further tests cover failure: a full
 * device, and a count that does not match what is keyed.
 */
#include "convert/outputs/audio/wav_pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "convert/files/byte_sink.h"
#include "convert/outputs/audio/wav_writer.h"
#include "convert/sound/sample_counter.h"
#include "core/error_stop.h"
#include "support/audio_file.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::Keyed;
using testing::TimingAt;
using testing::StopFrom;
// A timeline of a few pieces and a bit, with a word said aloud in it, so
// that pieces start within tones and within the spoken samples.
struct Recording {
  Timing timing = TimingAt(25);
  AudioSettings settings;
  std::vector<Stretch> first;
  std::vector<std::int16_t> spoken;
  std::vector<Stretch> second;
  std::int64_t samples = 0;

  // The settings and both keyed halves must be filled before the counter runs, since it measures
  // the same calls the writers get later.
  Recording() {
    settings.sample_rate = 8000;
    settings.title = "CQ DE IW0ABC [25 WPM]";
    std::vector<std::string_view> signs;
    for (int i = 0; i < 120; ++i) {
      for (const std::string_view sign : {"-.-.", "--.-", " ", "-..", ".", " "}) {
        signs.push_back(sign);
      }
    }
    first = Keyed(signs);
    second = first;
    // A ramp from -1000 to 999 that repeats every 2000 samples, so a piece that starts at the
    // wrong spoken sample shows as different bytes. At 8000 Hz the 30001 samples last about 3.75
    // seconds.
    for (int i = 0; i < 30001; ++i) spoken.push_back(static_cast<std::int16_t>(i % 2000 - 1000));
    SampleCounter counter(timing, settings.sample_rate);
    KeyInto(counter);
    samples = counter.samples();
  }
  // Shared by the counter and both writers, so the counted length and the written timeline cannot
  // drift apart.
  void KeyInto(TimelineWriter& writer) const {
    writer.Write(first);
    writer.Speak(spoken, settings.sample_rate);
    writer.Write(second);
  }
};

class WavPieceWriterTest : public testing::TempDirTest {};

TEST_F(WavPieceWriterTest, WritesTheBytesOfTheWriterInOrderOnAnyNumberOfWorkers) {
  const Recording recording;
  // More than three whole pieces give several workers something to do, and the remainder checked
  // next makes the last piece a short one.
  ASSERT_GT(recording.samples, 3 * WavPieceWriter::kPieceSamples);
  ASSERT_NE(recording.samples % WavPieceWriter::kPieceSamples, 0);
  MemorySink sink;
  WavWriter in_order(sink, recording.timing, recording.settings, recording.samples);
  recording.KeyInto(in_order);
  const AudioSummary expected = in_order.Finish();
  for (const int jobs : {1, 2, 5}) {
    SCOPED_TRACE(jobs);
    const std::string path = (dir() / "OUT.WAV").string();
    // Each round reuses the same path, so truncating keeps bytes of the previous round from hiding
    // a piece that was not written.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    WavPieceWriter writer(fd, "OUT.WAV", recording.timing, recording.settings,
                          recording.samples, jobs);
    recording.KeyInto(writer);
    const AudioSummary summary = writer.Finish();
    // The descriptor ends where the file does, as after writing in order.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(sink.bytes().size()));
    close(fd);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Compared as a plain truth value so that a failure prints the two sizes and not the whole
    // audio.
    EXPECT_TRUE(bytes == sink.bytes()) << bytes.size() << " bytes against " << sink.bytes().size();
    EXPECT_EQ(summary.bytes, expected.bytes);
    EXPECT_EQ(summary.samples, expected.samples);
  }
}

TEST_F(WavPieceWriterTest, AFullDiskStopsTheConversionWithDiskFull) {
  const Recording recording;
  // On Linux each write to this device fails with ENOSPC, which stands in for a full disk.
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  // Construction, keying and finishing all sit inside the lambda, so the stop may surface at
  // whichever of them meets the failed write.
  const ErrorStop stop = StopFrom([&] {
    WavPieceWriter writer(fd, "OUT.WAV", recording.timing, recording.settings, recording.samples,
                          3);
    recording.KeyInto(writer);
    writer.Finish();
  });
  close(fd);
  EXPECT_EQ(stop.message(), "Disk full");
  EXPECT_EQ(stop.where(), "while writing OUT.WAV");
}

TEST_F(WavPieceWriterTest, ATimelineOfAnotherLengthThanCountedIsRefused) {
  const Recording recording;
  const std::string path = (dir() / "OUT.WAV").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // One sample too few is the smallest mismatch. Keying stays outside StopFrom, so the refusal has
  // to come from Finish.
  WavPieceWriter writer(fd, "OUT.WAV", recording.timing, recording.settings, recording.samples - 1,
                        2);
  recording.KeyInto(writer);
  EXPECT_EQ(StopFrom([&] { writer.Finish(); }).message(), "Illegal function call");
  close(fd);
}

}  // namespace
}  // namespace morsemid
