#include "convert/timing/speed_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/convert_file.h"
#include "convert/morse/morse_keying.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/keying_speed.h"
#include "support/audio_file.h"
#include "support/mark_detector.h"
#include "support/midi_events.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::DetectMarks;
using testing::Mark;
using testing::ReadAudio;
using testing::TempoEventsOf;

constexpr int kRate = 8000;
constexpr double kTone = 740;

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// "PARIS " ten times between two Es: a dot opens and closes it.
const std::string kRampText = "E " + Repeated("PARIS ", 10) + "E";
// Five minutes of "PARIS " at 20 WPM.
const std::string kFiveMinutes = Repeated("PARIS ", 100);

class SpeedCurveTest : public testing::TempDirTest {
 protected:
  struct Ramped {
    int wpm = 20;
    std::optional<int> farnsworth;
    SpeedRamp ramp;
    int repeat = 1;
  };

  ConversionRequest Request(const char* format, const Ramped& ramped) const {
    ConversionRequest request;
    request.input_name = "IN.TXT";
    request.output_name = std::string("OUT.") + format;
    request.output_named = true;
    request.wpm = ramped.wpm;
    request.farnsworth_wpm = ramped.farnsworth;
    request.ramp = ramped.ramp;
    request.repeat = ramped.repeat;
    request.format = HandlerNamed(format);
    request.settings.sample_rate = kRate;
    return request;
  }

  // The marks of the text's WAV file, as a listener hears them.
  std::vector<Mark> Marks(const std::string& text, const Ramped& ramped) {
    WriteFile("IN.TXT", text);
    ConversionListener nobody;
    ConvertFile(Request("wav", ramped), nobody);
    const testing::DecodedAudio audio = ReadAudio("OUT.wav");
    return DetectMarks(audio.samples, kTone, kRate);
  }

  std::string Midi(const std::string& text, const Ramped& ramped) {
    WriteFile("IN.TXT", text);
    ConversionListener nobody;
    ConvertFile(Request("mid", ramped), nobody);
    return ReadFile("OUT.mid");
  }
};

double Milliseconds(const Mark& mark) { return (mark.end - mark.start) * 1000.0 / kRate; }

// --ramp from 20 to 30 WPM: the first dots last 60 ms, the last 40 ms, and
// the dots between them grow shorter and shorter; so the other way, with
// Farnsworth spacing (its gaps follow in proportion) and with every word
// keyed twice (the ramp spans the whole timeline).
TEST_F(SpeedCurveTest, RampTakesTheDotsFromTheFirstSpeedToTheLast) {
  struct Case {
    Ramped ramped;
    double first_ms;
    double last_ms;
    double letter_gap_units;
  };
  const double farnsworth_gap = (50.0 * 20 / 10 - 31) * 3 / 19;
  const Case cases[] = {
      {{20, {}, {30, 0, 0}, 1}, 60, 40, 3},
      {{30, {}, {20, 0, 0}, 1}, 40, 60, 3},
      {{20, 10, {30, 0, 0}, 1}, 60, 40, farnsworth_gap},
      {{20, {}, {30, 0, 0}, 2}, 60, 40, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SpeedSummary({c.ramped.wpm, c.ramped.farnsworth, 0, c.ramped.ramp}) +
                 ", repeat " + std::to_string(c.ramped.repeat));
    // "EE" at each end: its first dot, the gap after it, its second dot.
    const std::vector<Mark> marks = Marks("E" + kRampText + "E", c.ramped);
    // EE, PARIS ten times and EE, each word as often as it is repeated.
    ASSERT_EQ(marks.size(), 144 * static_cast<std::size_t>(c.ramped.repeat));
    const double sample = 1000.0 / kRate;
    EXPECT_NEAR(Milliseconds(marks.front()), c.first_ms, sample);
    EXPECT_NEAR(Milliseconds(marks.back()), c.last_ms, sample);
    // The gap after a sign is at its speed: so many of its units.
    const auto gap_units = [&](std::size_t i) {
      return (marks[i + 1].start - marks[i].end) / (marks[i].end - marks[i].start);
    };
    EXPECT_NEAR(gap_units(0), c.letter_gap_units, 0.03);
    EXPECT_NEAR(gap_units(marks.size() - 2), c.letter_gap_units, 0.03);
    // Every sign's dots at its own speed, each at most as long as the one
    // before on the way up (at least on the way down), within a sample.
    const bool faster = c.last_ms < c.first_ms;
    double previous = marks.front().end - marks.front().start;
    for (const Mark& mark : marks) {
      const double length = mark.end - mark.start;
      if (length > 2 * previous) continue;  // a dash
      if (faster) {
        EXPECT_LE(length, previous + 1.05);  // each end on its nearest sample
      } else {
        EXPECT_GE(length, previous - 1.05);
      }
      previous = length;
    }
  }
}

// The ramp runs evenly in time: halfway through the file the speed is
// halfway between its ends.
TEST_F(SpeedCurveTest, RampIsHalfwayAtHalfTheTime) {
  const std::vector<Mark> marks = Marks(Repeated("E ", 200), {20, {}, {40, 0, 0}, 1});
  ASSERT_EQ(marks.size(), 200u);
  const double middle = (marks.front().start + marks.back().start) / 2;
  const auto halfway = std::find_if(marks.begin(), marks.end(),
                                    [&](const Mark& mark) { return mark.start >= middle; });
  ASSERT_NE(halfway, marks.end());
  const double wpm = 1.2 * kRate / (halfway->end - halfway->start);
  EXPECT_NEAR(wpm, 30, 0.3);
}

// The MIDI file of a ramp opens at the first speed and carries a Set Tempo
// event, each faster than the one before, where each sign starts (with
// the note-on that starts it), down to the unit of the last speed; it
// plays exactly as long as the WAV file of the same text.
TEST_F(SpeedCurveTest, MidiFileCarriesEverFasterTempoEventsWhereTheSignsStart) {
  const Ramped ramped{20, {}, {30, 0, 0}, 1};
  const std::string file = Midi(kRampText, ramped);
  const std::vector<testing::TempoEventRead> tempos = TempoEventsOf(file);
  ASSERT_GE(tempos.size(), 10u);
  EXPECT_EQ(tempos.front().ticks, 0);
  EXPECT_EQ(tempos.front().microseconds, 60'000);
  EXPECT_EQ(tempos.back().microseconds, 40'000);
  const std::vector<testing::NoteEventRead> notes = testing::NoteEventsOf(file);
  for (std::size_t i = 1; i < tempos.size(); ++i) {
    EXPECT_LT(tempos[i].microseconds, tempos[i - 1].microseconds) << i;
    EXPECT_GT(tempos[i].ticks, tempos[i - 1].ticks) << i;
    const auto on = std::find_if(notes.begin(), notes.end(), [&](const auto& note) {
      return note.ticks == tempos[i].ticks && note.status == 0x90;
    });
    EXPECT_NE(on, notes.end()) << "a tempo event at tick " << tempos[i].ticks << " starts no sign";
  }
  // Each unit is 240 ticks, whatever the tempo.
  for (const auto& note : notes) EXPECT_EQ(note.ticks % 240, 0);
  EXPECT_EQ(file.substr(55, 22), " [20 WPM, ramp to 30] ");
  ConversionListener nobody;
  const ConversionResult wav = ConvertFile(Request("wav", ramped), nobody);
  ASSERT_TRUE(wav.audio.has_value());
  EXPECT_NEAR(testing::PlayingMicrosecondsOf(file) / 1e6, wav.audio->seconds, 1.0 / kRate);
}

// Steps change the speed at the first sign after each step's minutes of
// keying: on five minutes of text at 20 WPM, 2 WPM a minute end 8 WPM
// faster; large steps stop at 60 WPM; steps down slow it for as long as
// the text lasts (two and a half minutes of it at 20 WPM here).
TEST_F(SpeedCurveTest, StepsChangeTheSpeedEveryStepsMinutes) {
  struct Case {
    SpeedRamp ramp;
    std::string text;
    std::vector<int> speeds;
  };
  const Case cases[] = {
      {{{}, 2, 1}, kFiveMinutes, {20, 22, 24, 26, 28}},
      {{{}, 10, 0.5}, kFiveMinutes, {20, 30, 40, 50, 60}},
      {{{}, -2, 1}, Repeated("PARIS ", 50), {20, 18, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SpeedSummary({20, {}, 0, c.ramp}));
    const std::string file = Midi(c.text, {20, {}, c.ramp, 1});
    const std::vector<testing::TempoEventRead> tempos = TempoEventsOf(file);
    std::vector<int> speeds;
    for (const auto& tempo : tempos) {
      speeds.push_back(static_cast<int>(std::lround(1.2e6 / static_cast<double>(tempo.microseconds))));
      EXPECT_EQ(tempo.microseconds, 1'200'000 / speeds.back());
    }
    EXPECT_EQ(speeds, c.speeds);
    // Each change comes with the first sign after its minutes.
    double seconds = 0;
    for (std::size_t i = 1; i < tempos.size(); ++i) {
      seconds += static_cast<double>(tempos[i].ticks - tempos[i - 1].ticks) *
                 static_cast<double>(tempos[i - 1].microseconds) / 240 / 1e6;
      const double due = static_cast<double>(i) * c.ramp.step_minutes * 60;
      EXPECT_GE(seconds, due - 1e-6) << i;
      // The next sign starts within the longest sign and word gap.
      EXPECT_LT(seconds, due + 1.5) << i;
    }
  }
}

// The last dots of five minutes of text with a step of 2 WPM a minute are
// those of 28 WPM, in the sound too.
TEST_F(SpeedCurveTest, StepsEndFasterInTheSound) {
  const std::vector<Mark> marks = Marks(kFiveMinutes + "E", {20, {}, {{}, 2, 1}, 1});
  ASSERT_FALSE(marks.empty());
  EXPECT_NEAR(Milliseconds(marks.front()), 60, 1000.0 / kRate);  // P's first dot
  EXPECT_NEAR(Milliseconds(marks.back()), 1200.0 / 28, 1000.0 / kRate);
}

// On every core a ramped file is the file one core encodes, in every
// format that encodes in pieces: its pieces are cut in silences as short
// as the fastest speed's.
TEST_F(SpeedCurveTest, EveryCoreGivesTheSameFile) {
  WriteFile("IN.TXT", Repeated("PARIS ", 60));
  for (const char* format : {"wav", "mp3", "flac", "opus"}) {
    SCOPED_TRACE(format);
    ConversionRequest request = Request(format, {20, {}, {40, 0, 0}, 1});
    request.settings.sample_rate = 16000;
    ConversionListener nobody;
    request.settings.jobs = 1;
    request.output_name = std::string("ONE.") + format;
    ConvertFile(request, nobody);
    request.settings.jobs = 4;
    request.output_name = std::string("FOUR.") + format;
    ConvertFile(request, nobody);
    const std::string one = ReadFile(std::string("ONE.") + format);
    EXPECT_GT(one.size(), 10'000u);
    EXPECT_TRUE(one == ReadFile(std::string("FOUR.") + format));
  }
}

// Captions follow the marks along a ramp: each word's caption starts where
// its first mark sounds and ends where its last one does.
TEST_F(SpeedCurveTest, CaptionsStayOnTheirMarks) {
  WriteFile("IN.TXT", "EE TT EE TT EE TT EE TT EE");
  ConversionRequest request = Request("wav", {20, {}, {40, 0, 0}, 1});
  request.captions = CaptionFormat::kSrt;
  ConversionListener nobody;
  ConvertFile(request, nobody);
  const std::vector<Mark> marks = DetectMarks(ReadAudio("OUT.wav").samples, kTone, kRate);
  ASSERT_EQ(marks.size(), 18u);
  const std::string captions = ReadFile("OUT.srt");
  // "HH:MM:SS,mmm --> HH:MM:SS,mmm", once a word.
  std::vector<std::pair<double, double>> shown;
  const auto seconds = [](const std::string& at) {
    return std::stoi(at.substr(0, 2)) * 3600 + std::stoi(at.substr(3, 2)) * 60 +
           std::stoi(at.substr(6, 2)) + std::stoi(at.substr(9, 3)) / 1000.0;
  };
  for (std::size_t at = captions.find(" --> "); at != std::string::npos;
       at = captions.find(" --> ", at + 1)) {
    shown.emplace_back(seconds(captions.substr(at - 12, 12)), seconds(captions.substr(at + 5, 12)));
  }
  ASSERT_EQ(shown.size(), 9u);
  for (std::size_t word = 0; word < shown.size(); ++word) {
    SCOPED_TRACE(word);
    EXPECT_NEAR(shown[word].first, marks[2 * word].start / kRate, 0.0015);
    EXPECT_NEAR(shown[word].second, marks[2 * word + 1].end / kRate, 0.0015);
  }
}

// The curve itself: a ramp from the first sign's start to the last's,
// steady before and after; steps by the time keyed.
TEST(SpeedCurveUnitTest, UnitsAlongTheCurve) {
  const Timing start = StandardTiming(20);
  ConversionListener nobody;
  const auto key = [&](std::string_view text) {
    return [text, &nobody](TimelineWriter& into, const SpeedCurve* along) {
      KeyText(text, into, nobody, Alphabet::kStandard, along);
    };
  };
  // "E E E": signs start at 3, 11 and 19 units.
  const SpeedCurve ramp = SpeedCurve::Surveyed(start, {30, 0, 0}, key("E E E"));
  EXPECT_EQ(ramp.UnitAt(3, 0), 60'000);
  EXPECT_EQ(ramp.UnitAt(0, 0), 60'000);
  EXPECT_EQ(ramp.UnitAt(11, 0), UnitMicrosecondsAt(std::sqrt((400.0 + 900) / 2)));
  EXPECT_EQ(ramp.UnitAt(19, 0), 40'000);
  EXPECT_EQ(ramp.UnitAt(30, 0), 40'000);
  EXPECT_EQ(ramp.timing().fastest_unit_microseconds, 40'000);
  // One sign: the ramp never leaves its first speed.
  const SpeedCurve single = SpeedCurve::Surveyed(start, {30, 0, 0}, key("E"));
  EXPECT_EQ(single.UnitAt(3, 0), 60'000);
  // A ramp down is never faster than its start.
  EXPECT_FALSE(SpeedCurve::Surveyed(start, {10, 0, 0}, key("E E")).timing().fastest_unit_microseconds);
  const SpeedCurve steps = SpeedCurve::Surveyed(start, {{}, 5, 0.5}, key("E"));
  EXPECT_EQ(steps.UnitAt(0, 29.9e6), 60'000);
  EXPECT_EQ(steps.UnitAt(0, 30e6), 48'000);
  EXPECT_EQ(steps.UnitAt(0, 95e6), 1'200'000 / 35);
  EXPECT_EQ(steps.UnitAt(0, 3600e6), 20'000);  // no faster than 60 WPM
}

// A lesson of so many minutes is drawn at the mean speed of its minutes.
TEST(SpeedCurveUnitTest, MeanSpeedOfTheMinutes) {
  EXPECT_DOUBLE_EQ(MeanWpm(20, {30, 0, 0}, 5), 25);
  EXPECT_DOUBLE_EQ(MeanWpm(20, {{}, 2, 1}, 5), (20 + 22 + 24 + 26 + 28) / 5.0);
  EXPECT_DOUBLE_EQ(MeanWpm(20, {{}, 2, 1}, 2.5), (20 + 22 + 24 * 0.5) / 2.5);
  EXPECT_DOUBLE_EQ(MeanWpm(58, {{}, 5, 1}, 2), 59);  // the second minute at 60, no faster
}

}  // namespace
}  // namespace morsemid
