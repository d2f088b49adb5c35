#include "convert/captions/caption_track.h"

#include <gtest/gtest.h>

#include "convert/files/byte_sink.h"
#include "convert/timing/keying_speed.h"
#include "convert/morse/morse_keying.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

// Keys `prepared` through a CaptionTrack into a recording writer.
std::string Captions(std::string_view prepared, const Timing& timing, CaptionFormat format,
                     double delay, testing::RecordingListener* listener = nullptr) {
  testing::RecordingWriter writer;
  testing::RecordingListener nobody;
  MemorySink file;
  CaptionTrack track(writer, listener != nullptr ? *listener : nobody, timing, format, delay, file);
  KeyText(prepared, track, track);
  track.Finish();
  return file.bytes();
}

// At 20 WPM a unit is 60 ms. "EE T": the opening gap of 3 units, E, a
// letter gap, E (the word from 180 to 480 ms), a word gap of 7 units, T
// from 900 to 1080 ms.
TEST(CaptionTrackTest, AWordLastsFromItsFirstMarkToItsLastMarksEnd) {
  EXPECT_EQ(Captions(" EE T ", StandardTiming(20), CaptionFormat::kSrt, 0),
            "1\n00:00:00,180 --> 00:00:00,480\nEE\n\n"
            "2\n00:00:00,900 --> 00:00:01,080\nT\n\n");
}

// Farnsworth gaps are fractional units: the instants follow them, not the
// standard gaps.
TEST(CaptionTrackTest, StretchedGapsMoveTheCaptions) {
  const Timing timing = TimingFor(KeyingSpeed{20, 10, 0, {}});
  const double unit = static_cast<double>(timing.unit_microseconds) / 1e6;
  const double second_start = (timing.UnitsOf(Stretch::kLetterGap) + 1 + timing.UnitsOf(Stretch::kWordGap)) * unit;
  const std::string captions = Captions("E E", timing, CaptionFormat::kVtt, 0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "00:00:%06.3f --> 00:00:%06.3f\nE\n\n", second_start,
                second_start + unit);
  EXPECT_NE(captions.find(expected), std::string::npos) << captions << "\nexpected " << expected;
}

// With a delay each caption waits until its word has ended and stays until
// the next one comes; the last stays as long as its word took, at least a
// second.
TEST(CaptionTrackTest, ADelayShowsEachAfterItsWordUntilTheNext) {
  EXPECT_EQ(Captions("EE T", StandardTiming(20), CaptionFormat::kLrc, 2),
            "[00:02.48]EE\n[00:03.08]\n"
            "[00:03.08]T\n[00:04.08]\n");
}

TEST(CaptionTrackTest, TheListenerStillHearsEverything) {
  testing::RecordingListener listener;
  Captions("AB C", StandardTiming(20), CaptionFormat::kSrt, 0, &listener);
  EXPECT_EQ(listener.echo, "AB C");
}

}  // namespace
}  // namespace morsemid
