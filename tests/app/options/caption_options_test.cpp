/*
 * Runs argument lists through ParseCommandLine and checks the verdict on --captions and
 * --captions-delay. A refused line must carry a given piece of error text; an accepted one goes on
 * to ApplyCaptionOptions, which fills a ConversionRequest from the parsed line.
 */
#include "app/options/caption_options.h"

#include <gtest/gtest.h>

#include "app/options/command_line.h"

namespace morsemid {
namespace {

// An accepted row must begin with --captions and its format, because the loop takes the expected
// format from arguments[1]. Each row needs at least four arguments, as the trace reads up to
// arguments[3].
struct CaptionCase {
  std::vector<std::string> arguments;
  const char* message;  // empty: accepted
};

TEST(CaptionOptionsTest, CaptionsGoBesideAnAudioFileOnly) {
  // The delay's upper limit is inclusive: 60 passes and 61 is refused by the range message, while
  // 'inf' already fails as a number and gets other wording.
  const CaptionCase cases[] = {
      {{"--captions", "srt", "--wpm", "20", "-o", "a.mp3", "A"}, ""},
      {{"--captions", "lrc", "--format", "wav", "A"}, ""},
      {{"--captions", "vtt", "--captions-delay", "60", "--wpm", "20", "-o", "a.ogg", "A"}, ""},
      {{"--captions", "vtt", "--captions-delay", "0.5", "--wpm", "20", "-o", "a.ogg", "A"}, ""},
      {{"--captions", "srt", "--wpm", "20", "A"}, "--captions srt: captions go beside an audio file: give --format"},
      {{"--captions", "srt", "--print", "A"}, "--captions srt: captions go beside an audio file, not with --print"},
      {{"--captions", "srt", "--wpm", "20", "-o", "-", "--format", "wav", "A"},
       "--captions srt: captions go beside an audio file, not with -o -"},
      {{"--captions", "ass", "--format", "wav", "A"}, "--captions ass: the format must be lrc, srt or vtt"},
      {{"--captions-delay", "1", "--format", "wav", "A"}, "--captions-delay goes with --captions"},
      {{"--captions", "srt", "--captions-delay", "61", "--format", "wav", "A"},
       "--captions-delay 61: the delay must be from 0 to 60 seconds"},
      {{"--captions", "srt", "--captions-delay", "-1", "--format", "wav", "A"}, "--captions-delay -1"},
      {{"--captions", "srt", "--captions-delay", "inf", "--format", "wav", "A"}, "--captions-delay needs a number from 0 to 60, not 'inf'"},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments[2] + " " + c.arguments[3]);
    const CommandLine line = ParseCommandLine(c.arguments);
    if (std::string(c.message).empty()) {
      // A failure here leaves the whole test, so the rows after it go unchecked.
      ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
      ConversionRequest request;
      ApplyCaptionOptions(line, request);
      EXPECT_EQ(request.captions, CaptionFormatNamed(c.arguments[1]));
      continue;
    }
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

// 2.5 has an exact binary form, so plain equality is enough for the delay.
TEST(CaptionOptionsTest, TheDelayReachesTheRequest) {
  const CommandLine line = ParseCommandLine({"--captions", "lrc", "--captions-delay", "2.5", "--format", "mp3", "A"});
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  ConversionRequest request;
  ApplyCaptionOptions(line, request);
  EXPECT_EQ(request.captions, CaptionFormat::kLrc);
  EXPECT_EQ(request.captions_delay, 2.5);
}

}  // namespace
}  // namespace morsemid
