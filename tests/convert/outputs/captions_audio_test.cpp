// The captions against the audio they go with: every word's caption starts
// where its first mark starts in the decoded file.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "convert/convert_file.h"
#include "convert/timing/keying_speed.h"
#include "convert/outputs/output_table.h"
#include "support/audio_file.h"
#include "support/mark_detector.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// Converts a generated text to WAV with captions, then measures word starts twice: WordOnsets
// finds them in the decoded samples, CaptionStarts reads them from the caption file. The two lists
// are compared index by index, so they must agree in length before any time is checked. A second
// test makes a conversion fail and checks that nothing stays behind.
class CaptionsAudioTest : public testing::TempDirTest {};

// About 4 000 bytes of words of every length, digits and signs among them.
std::string LongText() {
  const char* words[] = {"CQ", "DE", "TEST", "PARIS", "5NN", "QTH?", "RST", "73", "E", "MORSE,",
                         "1234567890", "A/B", "OK."};
  std::string text;
  // The index runs 0, 3, 11, 2, 4 and so on, mixing short and long words in the same order on
  // every run. The size is tested before each append, so the text ends with a whole word and a
  // blank.
  for (std::size_t i = 0; text.size() < 4000; i = (i * 7 + 3) % 13) (text += words[i]) += ' ';
  return text;
}

// The seconds at which each word's first mark starts in `audio`, timed at
// half amplitude as a listener hears it: a mark after a silence longer
// than the gaps between signs starts a word.
std::vector<double> WordOnsets(const testing::DecodedAudio& audio, const Timing& timing) {
  const double unit = static_cast<double>(timing.unit_microseconds) / 1e6;
  // Halfway between the two gaps: with 3 and 7 units of 60 ms, the threshold is 5 units, or 0.3 s.
  const double word_gap = (timing.UnitsOf(Stretch::kLetterGap) + timing.UnitsOf(Stretch::kWordGap)) / 2 * unit;
  const double rate = audio.sample_rate;
  std::vector<double> onsets;
  double last_end = 0;
  for (const testing::Mark& mark : testing::DetectMarks(audio.samples, kDefaultToneHz, audio.sample_rate)) {
    // Marks are in samples, hence the division by the rate. The first mark counts whatever silence
    // precedes it.
    if (onsets.empty() || (mark.start - last_end) / rate > word_gap) onsets.push_back(mark.start / rate);
    last_end = mark.end;
  }
  return onsets;
}

std::vector<double> CaptionStarts(const std::string& file, const std::regex& start) {
  std::vector<double> starts;
  for (auto it = std::sregex_iterator(file.begin(), file.end(), start); it != std::sregex_iterator(); ++it) {
    const std::smatch& time = *it;
    double seconds = 0;
    for (std::size_t part = 1; part < time.size(); ++part) {
      if (!time[part].matched) continue;
      // For 00:01:02,345 the whole parts build up as 0, 1, 62, then 0.345 is added. The "0."
      // prefix lets two-digit and three-digit fractions share this code.
      seconds = part + 1 < time.size() ? seconds * 60 + std::stod(time[part]) : seconds + std::stod("0." + time[part].str());
    }
    starts.push_back(seconds);
  }
  return starts;
}

struct Case {
  CaptionFormat format;
  const char* file;
  const char* start;  // the start times, the last group the fraction
  // Seconds of tolerance, one step of the last digit the format writes.
  double within;
  std::optional<int> farnsworth;
};

TEST_F(CaptionsAudioTest, EveryCaptionStartsAtItsWordsFirstMark) {
  const Case cases[] = {
      {CaptionFormat::kSrt, "t.srt", R"((?:^|\n\n)[0-9]+\n(\d+):(\d\d):(\d\d),(\d{3}) -->)", 0.001, std::nullopt},
      {CaptionFormat::kVtt, "t.vtt", R"((?:^|\n)(\d+):(\d\d):(\d\d)\.(\d{3}) -->)", 0.001, std::nullopt},
      {CaptionFormat::kLrc, "t.lrc", R"(\[(\d+):(\d\d)\.(\d\d)\][^\n])", 0.010, std::nullopt},
      {CaptionFormat::kSrt, "t.srt", R"((?:^|\n\n)[0-9]+\n(\d+):(\d\d):(\d\d),(\d{3}) -->)", 0.001, 13},
  };
  WriteFile("TEXT.TXT", LongText());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ConversionRequest request;
    request.input_name = "TEXT.TXT";
    request.output_name = "t.wav";
    request.output_named = true;
    request.format = HandlerNamed("wav");
    // Needs the format set first, since it is dereferenced here.
    request.settings = DefaultSettings(*request.format);
    request.wpm = 20;
    request.farnsworth_wpm = c.farnsworth;
    request.captions = c.format;
    ConversionListener nobody;
    const ConversionResult result = ConvertFile(request, nobody);
    EXPECT_EQ(result.captions_path, c.file);
    const std::vector<double> onsets = WordOnsets(testing::ReadAudio("t.wav"), TimingFor(request.speed()));
    const std::vector<double> starts = CaptionStarts(ReadFile(c.file), std::regex(c.start));
    // Keeps the loop below from passing on few or no detected words.
    ASSERT_GT(onsets.size(), 500u);
    ASSERT_EQ(starts.size(), onsets.size());
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      // The 1e-9 absorbs floating-point rounding when a difference is exactly one step.
      ASSERT_LE(std::abs(starts[i] - onsets[i]), c.within + 1e-9) << "word " << i;
    }
  }
}

TEST_F(CaptionsAudioTest, NoCaptionFileIsLeftWhenTheConversionStops) {
  ConversionRequest request;
  // Never created here, so the conversion has no input to read.
  request.input_name = "MISSING.TXT";
  request.output_name = "t.mp3";
  request.output_named = true;
  request.format = HandlerNamed("mp3");
  request.settings = DefaultSettings(*request.format);
  request.captions = CaptionFormat::kVtt;
  ConversionListener nobody;
  EXPECT_ANY_THROW(ConvertFile(request, nobody));
  // Covers the audio output as well as the captions.
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace morsemid
