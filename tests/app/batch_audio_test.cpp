#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/batch.h"
#include "support/audio_file.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class BatchAudioTest : public testing::TempDirTest {
 protected:
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return RunBatch(ParseCommandLine(arguments), out_, err_);
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

struct SummaryCase {
  std::vector<std::string> arguments;
  const char* file;
  const char* summary;  // before the bytes
  int rate;
};

class BatchAudioSummaryTest : public BatchAudioTest,
                              public ::testing::WithParamInterface<SummaryCase> {};

// "PARIS " at 20 WPM: 3 + 50 units of 60 ms, 3.18 s. The summary names
// the format, the speed, the playing time and the bytes.
TEST_P(BatchAudioSummaryTest, WritesTheFileAndSaysWhatItHolds) {
  const SummaryCase& c = GetParam();
  WriteFile("paris.txt", "PARIS ");
  ASSERT_EQ(Run(c.arguments), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  const std::string bytes = std::to_string(std::filesystem::file_size(c.file));
  EXPECT_EQ(out_.str(), "paris.txt -> " + std::string(c.file) + ": " + c.summary + ", " + bytes +
                            " bytes\n");
  const testing::DecodedAudio audio = testing::ReadAudio(c.file);
  EXPECT_EQ(audio.sample_rate, c.rate);
  EXPECT_EQ(audio.title, "paris.txt [20 WPM]");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BatchAudioSummaryTest,
    ::testing::Values(
        SummaryCase{{"--wpm", "20", "--format", "wav", "paris"}, "PARIS.WAV",
                    "WAV, 20 WPM, 0:03.180 of audio", 16000},
        SummaryCase{{"--cpm", "100", "--format", "flac", "paris"}, "PARIS.FLAC",
                    "FLAC, 20 WPM, 0:03.180 of audio", 16000},
        SummaryCase{{"--wpm", "20", "--format", "ogg", "--rate", "22050", "paris"}, "PARIS.OGG",
                    "Ogg Vorbis, 20 WPM, 0:03.180 of audio", 22050},
        SummaryCase{{"--wpm", "20", "-o", "lesson.opus", "paris"}, "lesson.opus",
                    "Ogg Opus, 20 WPM, 0:03.180 of audio", 16000},
        SummaryCase{{"--wpm", "20", "--format", "mp3", "--bitrate", "24", "paris"}, "PARIS.MP3",
                    "MP3, 20 WPM, 0:03.180 of audio", 16000}));

// An existing output in another letter case is the one replaced, as for
// the MIDI file.
TEST_F(BatchAudioTest, TheOutputIsMatchedInAnyLetterCase) {
  WriteFile("paris.txt", "E");
  WriteFile("paris.wav", "earlier");
  ASSERT_EQ(Run({"--wpm", "20", "--format", "wav", "paris"}), 0) << err_.str();
  EXPECT_EQ(Names(), (std::vector<std::string>{"paris.txt", "paris.wav"}));
  EXPECT_EQ(testing::ReadAudio("paris.wav").channels, 1);
}

// RunBatch checks the output options itself, whoever built the command
// line: a refusal is status 2 and writes nothing.
TEST_F(BatchAudioTest, RefusedOptionsWriteNothing) {
  WriteFile("A.TXT", "PARIS");
  const std::function<void(CommandLine&)> refusals[] = {
      [](CommandLine& line) { line.output = "A.XYZ"; },
      [](CommandLine& line) {
        line.format = "opus";
        line.sample_rate = 44100;
      },
      [](CommandLine& line) { line.sample_rate = 8000; },
      [](CommandLine& line) {
        line.format = "wav";
        line.rise_ms = 21;
      },
  };
  for (const auto& refuse : refusals) {
    CommandLine line = ParseCommandLine({"--wpm", "20", "A"});
    refuse(line);
    err_.str("");
    EXPECT_EQ(RunBatch(line, out_, err_), 2);
    EXPECT_EQ(err_.str().rfind("morsemid: ", 0), 0u) << err_.str();
    EXPECT_EQ(Names(), std::vector<std::string>{"A.TXT"});
  }
  EXPECT_EQ(out_.str(), "");
}

// The error stop of a missing text: one line, status 255, no file.
TEST_F(BatchAudioTest, AMissingTextLeavesNothing) {
  EXPECT_EQ(Run({"--wpm", "20", "--format", "mp3", "NONE"}), 255);
  EXPECT_EQ(err_.str(), "morsemid: File not found while reading NONE.TXT\n");
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace morsemid
