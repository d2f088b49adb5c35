// Farnsworth spacing and extra word space as they reach a MIDI file: the
// whole conversion, read back event by event as a player would.

#include <gtest/gtest.h>

#include <cmath>

#include "convert/convert_file.h"
#include "convert/midi/midi_file.h"
#include "convert/morse/morse_keying.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"
#include "convert/text/text_preparation.h"
#include "support/audio_file.h"
#include "support/midi_events.h"
#include "support/temp_dir.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::TempoBytesFor;

using testing::NoteEventRead;
using testing::NoteEventsOf;

// A MIDI delta carries seven bits in each byte, so two bytes reach 2^14 - 1: a delta of 16383
// still fits and 16384 needs a third.
constexpr std::int64_t kMaxTwoByteDelta = 16383;

// The spacing options of one conversion. An empty `farnsworth` leaves that option out of the
// request. The tables fill the members by position, so their order matters.
struct Spacing {
  int wpm;
  std::optional<int> farnsworth;
  int word_space;
};

// From the slowest to the fastest speeds, with units that drop a fraction
// of a microsecond (7, 13, 47) and gaps long enough for three-byte deltas.
constexpr Spacing kSpacings[] = {{25, 15, 0}, {20, 5, 0}, {13, 11, 0},  {47, 2, 0},
                                 {60, 2, 40}, {7, 3, 3},  {12, {}, 40}, {60, {}, 40}};

const char* const kText =
    "CQ CQ DE IW0ABC\nNAME IS MARIO, QTH ROMA.\nRST 599? 5/9/9 = TNX FER QSO - 73\n";

// Turns a symbol of the recorded timeline into its stretch. Whatever is not one of the four listed
// symbols counts as a word gap, so a new symbol without a case here would give wrong ideal times.
Stretch StretchOf(char symbol) {
  switch (symbol) {
    case '.':
      return Stretch::kDot;
    case '-':
      return Stretch::kDash;
    case '^':
      return Stretch::kElementGap;
    case '_':
      return Stretch::kLetterGap;
    default:
      return Stretch::kWordGap;
  }
}

// Converts texts in a temporary folder and works out when each event should fall. Convert writes
// its input anew, so one test may call it with many spacings.
class FarnsworthFileTest : public testing::TempDirTest {
 protected:
  // Converts `text` with `spacing` and returns the file.
  std::string Convert(const std::string& text, const Spacing& spacing) {
    WriteFile("NOTES.TXT", text);
    ConversionRequest request;
    request.input_name = "NOTES.TXT";
    request.output_name = "NOTES.MID";
    request.wpm = spacing.wpm;
    request.farnsworth_wpm = spacing.farnsworth;
    request.extra_word_units = spacing.word_space;
    ConversionListener nobody;
    ConvertFile(request, nobody);
    return ReadFile("NOTES.MID");
  }

  // The ideal time of every event, in ticks: the end of each stretch of the
  // text's timeline.
  static std::vector<double> IdealTicks(const std::string& text, const Timing& timing) {
    testing::RecordingWriter recorder;
    ConversionListener nobody;
    KeyText(PrepareText(text), recorder, nobody);
    std::vector<double> ticks;
    // The running sum is kept in units and never rounded to a tick, so no rounding builds up in
    // the ideal times from one event to the next.
    double units = 0;
    for (const char symbol : recorder.symbols()) {
      units += timing.UnitsOf(StretchOf(symbol));
      ticks.push_back(units * kTicksPerUnit);
    }
    return ticks;
  }
};

TEST_F(FarnsworthFileTest, EveryEventLiesWithinOneTickOfItsIdealTime) {
  for (const Spacing& spacing : kSpacings) {
    SCOPED_TRACE(::testing::Message() << spacing.wpm << "/" << spacing.farnsworth.value_or(0)
                                      << " +" << spacing.word_space);
    const std::string file = Convert(kText, spacing);
    const std::vector<NoteEventRead> events = NoteEventsOf(file);
    const Timing timing = TimingFor({spacing.wpm, spacing.farnsworth, spacing.word_space, {}});
    const std::vector<double> ideal = IdealTicks(kText, timing);
    ASSERT_EQ(events.size(), ideal.size());
    for (std::size_t k = 0; k < events.size(); ++k) {
      // Both times run from the start of the file, so the bound is on the whole error so far:
      // deltas rounded each by itself could drift past one tick over a long text.
      ASSERT_LT(std::fabs(static_cast<double>(events[k].ticks) - ideal[k]), 1.0) << "event " << k;
    }
  }
}

TEST_F(FarnsworthFileTest, DeltasPastFourteenBitsTakeAThirdByte) {
  bool saw_three_bytes = false;
  for (const Spacing& spacing : kSpacings) {
    SCOPED_TRACE(spacing.wpm);
    const std::vector<NoteEventRead> events = NoteEventsOf(Convert(kText, spacing));
    std::int64_t previous = 0;
    for (const NoteEventRead& event : events) {
      const std::int64_t delta = event.ticks - previous;
      previous = event.ticks;
      // A delta below 128 would fit in one byte, yet two are expected for it as well: only the
      // upper bound changes the count.
      EXPECT_EQ(event.delta_bytes, delta > kMaxTwoByteDelta ? 3 : 2) << "delta " << delta;
      saw_three_bytes |= event.delta_bytes == 3;
    }
  }
  EXPECT_TRUE(saw_three_bytes);
}

TEST_F(FarnsworthFileTest, ParisSentNTimesLastsNTimesTheOverallWordTime) {
  // PARIS has 14 elements: 28 events from the first note-on of one PARIS to
  // that of the next.
  constexpr std::size_t kEventsPerParis = 28;
  const Spacing spacings[] = {{25, 15, 0}, {20, 5, 0}, {7, 3, 0}, {47, 2, 0}, {60, 59, 0}};
  for (const Spacing& spacing : spacings) {
    for (const int n : {1, 5, 50}) {
      SCOPED_TRACE(::testing::Message() << spacing.wpm << "/" << *spacing.farnsworth << " x" << n);
      std::string text;
      // One PARIS more than measured is sent, since the time of n words ends at the first note-on
      // of the next: for n = 5 that is event 140, the opening of the sixth.
      for (int i = 0; i <= n; ++i) text += "PARIS ";
      const std::vector<NoteEventRead> events = NoteEventsOf(Convert(text, spacing));
      ASSERT_GT(events.size(), n * kEventsPerParis);
      const double ticks = static_cast<double>(events[n * kEventsPerParis].ticks - events[0].ticks);
      const double tick_seconds =
          static_cast<double>(1'200'000 / spacing.wpm) / 1e6 / kTicksPerUnit;
      // The expected time comes from the overall speed alone: 5 words at 15 WPM last 5 * 60 / 15 =
      // 20 seconds. The tolerance stays one tick even for 50 words, so a small error repeated in
      // each word adds up and shows.
      EXPECT_NEAR(ticks * tick_seconds, n * 60.0 / *spacing.farnsworth, tick_seconds);
    }
  }
}

TEST_F(FarnsworthFileTest, TheFileIsWholeAndNamesItsSpacing) {
  struct Case {
    Spacing spacing;
    std::string label;
  };
  const Case cases[] = {{{25, 15, 0}, " [25 WPM, Farnsworth 15] "},
                        {{40, {}, 4}, " [40 WPM, word space +4] "},
                        {{20, 10, 2}, " [20 WPM, Farnsworth 10, word space +2] "}};
  for (const auto& [spacing, label] : cases) {
    SCOPED_TRACE(label);
    const std::string file = Convert("PARIS PARIS", spacing);
    ASSERT_GT(file.size(), 55 + label.size());
    // The label follows the two bytes FF 01 of its meta event and one length byte, at 52 to 54.
    // The first label has 25 characters, so byte 54 holds 0x19 and the text fills 55 to 79.
    EXPECT_EQ(file.substr(52, 3), std::string("\xFF\x01") + static_cast<char>(label.size()));
    EXPECT_EQ(file.substr(55, label.size()), label);
    const auto track = EncodeTrackLength(static_cast<std::uint32_t>(file.size()));
    EXPECT_EQ(file.substr(18, 4), std::string(track.begin(), track.end()));
    const std::vector<NoteEventRead> events = NoteEventsOf(file);
    ASSERT_EQ(events.size(), 1 + 2 * testing::ElementCount("PARISPARIS"));
    for (std::size_t k = 0; k < events.size(); ++k) {
      // On and off alternate, except that the last event is a note-off at an even index: two PARIS
      // have 28 elements, which makes 57 events, and event 56 is an off.
      const bool on = k % 2 == 0 && k + 1 != events.size();
      EXPECT_EQ(events[k].status, on ? kNoteOn : kNoteOff) << "event " << k;
    }
  }
}

// An audio file keyed with the same spacing: it lasts as long as its
// timeline to the sample, and its title tag names the spacing.
TEST_F(FarnsworthFileTest, AudioFilesTakeTheSameSpacing) {
  struct Case {
    Spacing spacing;
    std::string title;
  };
  const Case cases[] = {
      {{25, 15, 0}, "NOTES.TXT [25 WPM, Farnsworth 15]"},
      {{7, 3, 3}, "NOTES.TXT [7 WPM, Farnsworth 3, word space +3]"},
      {{60, 2, 40}, "NOTES.TXT [60 WPM, Farnsworth 2, word space +40]"},
      {{40, {}, 0}, "NOTES.TXT [40 WPM]"},
  };
  const std::string text = "PARIS PARIS CQ";
  for (const auto& [spacing, title] : cases) {
    SCOPED_TRACE(title);
    WriteFile("NOTES.TXT", text);
    ConversionRequest request;
    request.input_name = "NOTES.TXT";
    request.output_name = "NOTES.WAV";
    request.wpm = spacing.wpm;
    request.farnsworth_wpm = spacing.farnsworth;
    request.extra_word_units = spacing.word_space;
    request.format = HandlerNamed("wav");
    request.settings.sample_rate = 8000;
    ConversionListener nobody;
    ConvertFile(request, nobody);
    const testing::DecodedAudio audio = testing::ReadAudio("NOTES.WAV");
    const Timing timing = TimingFor(request.speed());
    const double seconds = IdealTicks(text, timing).back() / kTicksPerUnit *
                           static_cast<double>(timing.unit_microseconds) / 1e6;
    // The tolerance is a single frame, 125 microseconds at 8000 frames a second.
    EXPECT_NEAR(static_cast<double>(audio.frames), seconds * 8000, 1.0);
    EXPECT_EQ(audio.title, title);
  }
}

// Without the spacing options every speed past the speed box gives the file
// the standard rule gives: the 20 WPM file with its tempo and label digits
// changed, and nothing else.
TEST_F(FarnsworthFileTest, FasterSpeedsAloneChangeOnlyTempoAndLabel) {
  const std::string at_twenty = Convert(kText, {20, {}, 0});
  for (int wpm = 21; wpm <= 60; ++wpm) {
    SCOPED_TRACE(wpm);
    std::string expected = at_twenty;
    const auto tempo = TempoBytesFor(wpm);
    const auto digits = SpeedLabelDigits(wpm);
    // The tempo's three bytes start at 34. The label starts at 55 with a space and a bracket,
    // which puts the speed's digits at 57. Speeds from 20 to 60 all have two digits, so no
    // replacement changes the length.
    expected.replace(34, 3, std::string(tempo.begin(), tempo.end()));
    expected.replace(57, 2, std::string(digits.begin(), digits.end()));
    EXPECT_EQ(Convert(kText, {wpm, {}, 0}), expected);
    // A Farnsworth speed equal to the speed itself must act as if it were not given, in the label
    // too.
    EXPECT_EQ(Convert(kText, {wpm, wpm, 0}), expected);
  }
}

}  // namespace
}  // namespace morsemid
