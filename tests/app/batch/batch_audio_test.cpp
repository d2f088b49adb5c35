#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/batch/batch.h"
#include "app/options/request_check.h"
#include "support/audio_file.h"
#include "app/batch_run.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class BatchAudioTest : public testing::BatchRunTest {};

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

// The options are checked once, when the command line is read: a refused
// line is status 2 and writes nothing, and the check names the option.
TEST_F(BatchAudioTest, RefusedOptionsWriteNothing) {
  WriteFile("A.TXT", "PARIS");
  for (const auto& [arguments, option] :
       {std::pair<std::vector<std::string>, std::string>{{"-o", "A.XYZ"}, "-o"},
        {{"--format", "opus", "--rate", "44100"}, "--rate"},
        {{"--rate", "8000"}, "--rate"},
        {{"--format", "wav", "--rise", "21"}, "--rise"},
        {{"--format", "wav", "-o", "A.MP3"}, "-o"}}) {
    std::vector<std::string> all{"--wpm", "20", "A"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const CommandLine line = ParseCommandLine(all);
    ASSERT_EQ(line.action, CommandLine::Action::kUsageError) << option;
    EXPECT_EQ(CheckCommandLine(line).value_or(OptionProblem{}).option, option);
    err_.str("");
    EXPECT_EQ(RunBatch(line, out_, err_), 2);
    EXPECT_EQ(err_.str().rfind("morsemid: " + option + " ", 0), 0u) << err_.str();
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
