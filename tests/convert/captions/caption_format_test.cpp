/*
 * Pins down the text of single captions and the file names that go with them. Expected strings are
 * written out in full, so a change in punctuation, line ends, rounding or escaping shows up here.
 */
#include "convert/captions/caption_format.h"

#include <gtest/gtest.h>

namespace morsemid {
namespace {

struct CueCase {
  CaptionFormat format;
  double start;
  double end;
  const char* text;
  const char* cue;
};

TEST(CaptionFormatTest, EachFormatWritesItsCue) {
  // Times are rounded before they are split into fields, so 59.9996 s carries into the next
  // minute. LRC has no hours: its minutes run on to 100. The number 7 appears in SRT cues only,
  // and VTT escapes its markup characters.
  const CueCase cases[] = {
      {CaptionFormat::kLrc, 0.18, 2.764, "PARIS", "[00:00.18]PARIS\n[00:02.76]\n"},
      {CaptionFormat::kLrc, 5999.996, 6000.005, "A", "[100:00.00]A\n[100:00.01]\n"},
      {CaptionFormat::kSrt, 0.18, 2.7604, "PARIS", "7\n00:00:00,180 --> 00:00:02,760\nPARIS\n\n"},
      {CaptionFormat::kSrt, 3723.0005, 3724.25, "CQ", "7\n01:02:03,001 --> 01:02:04,250\nCQ\n\n"},
      {CaptionFormat::kVtt, 59.9996, 61, "<AR>&", "00:01:00.000 --> 00:01:01.000\n&lt;AR&gt;&amp;\n\n"},
  };
  for (const CueCase& c : cases) {
    SCOPED_TRACE(c.cue);
    EXPECT_EQ(CaptionCue(c.format, 7, c.start, c.end, c.text), c.cue);
  }
  EXPECT_EQ(CaptionHeader(CaptionFormat::kVtt), "WEBVTT\n\n");
  EXPECT_EQ(CaptionHeader(CaptionFormat::kSrt), "");
}

TEST(CaptionFormatTest, TheFileGoesBesideTheAudio) {
  EXPECT_EQ(CaptionPathFor("x.mp3", CaptionFormat::kSrt), "x.srt");
  EXPECT_EQ(CaptionPathFor("NOTES.MP3", CaptionFormat::kLrc), "NOTES.LRC");
  // Only a dot inside the last path component starts an extension, and not one that opens the
  // name.
  EXPECT_EQ(CaptionPathFor("my.dir/a.b.wav", CaptionFormat::kVtt), "my.dir/a.b.vtt");
  EXPECT_EQ(CaptionPathFor("my.dir/lesson", CaptionFormat::kVtt), "my.dir/lesson.vtt");
  EXPECT_EQ(CaptionPathFor(".hidden", CaptionFormat::kSrt), ".hidden.srt");
}

TEST(CaptionFormatTest, NamesAreTheExtensions) {
  for (const CaptionFormat format : {CaptionFormat::kLrc, CaptionFormat::kSrt, CaptionFormat::kVtt}) {
    EXPECT_EQ(CaptionFormatNamed(CaptionExtension(format)), format);
  }
  EXPECT_FALSE(CaptionFormatNamed("SRT"));
  EXPECT_FALSE(CaptionFormatNamed("ass"));
}

}  // namespace
}  // namespace morsemid
