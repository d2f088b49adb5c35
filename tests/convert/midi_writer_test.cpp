#include "convert/outputs/midi/midi_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/error_stop.h"
#include "convert/morse/morse_keying.h"
#include "support/hex.h"
#include "support/midi_events.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::Hex;
using testing::MidiTemplate;

const char* const kFirstOn = "85 50 90 4E 7F ";
const char* const kDotOff = "81 70 80 4E 7F ";
const char* const kDashOff = "85 50 80 4E 7F ";
const char* const kElementOn = "81 70 90 4E 7F ";
const char* const kLetterOn = "85 50 90 4E 7F ";
const char* const kWordOn = "8D 10 90 4E 7F ";

// The events a text's timeline gives, without header or end of track.
std::string Events(std::string_view text) {
  MemorySink sink;
  MidiWriter writer(sink, StandardTiming(8), "");
  ConversionListener nobody;
  KeyText(text, writer, nobody);
  return sink.bytes();
}

TEST(MidiWriterTest, EachStretchEndsWithItsNoteEvent) {
  const std::pair<std::string, std::string> cases[] = {
      {"", kFirstOn},
      {"E", std::string(kFirstOn) + kDotOff + kLetterOn},
      {"E E", std::string(kFirstOn) + kDotOff + kWordOn + kDotOff + kLetterOn},
      {"T", std::string(kFirstOn) + kDashOff + kLetterOn},
      {"0", std::string(kFirstOn) + kDashOff + kElementOn + kDashOff + kElementOn + kDashOff +
                kElementOn + kDashOff + kElementOn + kDashOff + kLetterOn},
      {"EE", std::string(kFirstOn) + kDotOff + kLetterOn + kDotOff + kLetterOn},
      {"A", std::string(kFirstOn) + kDotOff + kElementOn + kDashOff + kLetterOn},
      {"E ", std::string(kFirstOn) + kDotOff + kWordOn},
      {" E", std::string(kFirstOn) + kDotOff + kLetterOn},
      {" ", kFirstOn},
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(Events(text), Hex(bytes)) << "text \"" << text << "\"";
  }
}

// A timeline written in one piece lays down the bytes and the playing time
// of the same timeline written a stretch at a time, whatever its length
// and whatever the sizes of its deltas.
TEST(MidiWriterTest, OnePieceAndOneStretchAtATimeGiveTheSameFile) {
  Timing long_gaps = StandardTiming(20);
  long_gaps.units[static_cast<std::size_t>(Stretch::kWordGap)] = 3000;  // a delta of three bytes
  std::uint32_t state = 12345;
  const auto next_kind = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<Stretch>((state >> 16) % kStretchKinds);
  };
  for (const Timing& timing : {StandardTiming(20), StandardTiming(5), long_gaps}) {
    for (std::size_t length = 0; length <= 13; ++length) {
      std::vector<Stretch> timeline;
      for (std::size_t i = 0; i < length; ++i) timeline.push_back(next_kind());
      MemorySink whole_sink;
      MidiWriter whole(whole_sink, timing, "");
      whole.Write(timeline);
      MemorySink single_sink;
      MidiWriter single(single_sink, timing, "");
      for (const Stretch stretch : timeline) single.Write({&stretch, 1});
      EXPECT_EQ(whole_sink.bytes(), single_sink.bytes()) << timing.wpm << " " << length;
      EXPECT_EQ(whole.seconds(), single.seconds()) << timing.wpm << " " << length;
    }
  }
}

TEST(MidiWriterTest, EventsAlternateOnAndOffWithWholeUnitDeltas) {
  const std::string texts[] = {"SOS", "CQ CQ DE IK2ABC ", " HELLO, WORLD. 73", "0123456789",
                               "A-B=C?D'E/F.G,H"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string bytes = Events(text);
    ASSERT_EQ(bytes.size(), 5 * (1 + 2 * testing::ElementCount(text)));
    for (std::size_t i = 0; i < bytes.size(); i += 5) {
      const bool on = (i / 5) % 2 == 0;
      EXPECT_EQ(static_cast<std::uint8_t>(bytes[i + 2]), on ? kNoteOn : kNoteOff) << i;
      EXPECT_EQ(bytes.substr(i + 3, 2), Hex("4E 7F")) << i;
    }
  }
}

TEST(MidiWriterTest, FinishClosesTrackFixesLengthAndSilencesLastNote) {
  MemorySink sink;
  MidiWriter writer(sink, StandardTiming(8), MidiTemplate());
  const Stretch timeline[] = {Stretch::kLetterGap, Stretch::kDot, Stretch::kLetterGap};
  writer.Write(timeline);
  EXPECT_EQ(writer.Finish(), 84u);
  std::string expected = MidiTemplate();
  expected.replace(18, 4, Hex("00 00 00 3E"));
  expected += Hex("85 50 90 4E 7F 81 70 80 4E 7F 85 50 80 4E 7F 00 FF 2F 00");
  EXPECT_EQ(sink.bytes(), expected);
  EXPECT_EQ(LastStatusPosition(84), 78u);
}

TEST(MidiWriterTest, OtherKeysSoundOtherNotes) {
  MemorySink sink;
  MidiWriter writer(sink, StandardTiming(8), "", 69);
  const Stretch timeline[] = {Stretch::kLetterGap, Stretch::kDash};
  writer.Write(timeline);
  EXPECT_EQ(sink.bytes(), Hex("85 50 90 45 7F 85 50 80 45 7F"));
}

// Gaps of a fraction of a unit: every event lies at the tick nearest its
// ideal time, so the deltas differ by a tick but never drift.
TEST(MidiWriterTest, FractionalGapsNeverDrift) {
  Timing timing = StandardTiming(20);
  timing.units[static_cast<std::size_t>(Stretch::kLetterGap)] = 3.0 + 1.0 / 3.0;  // 800 ticks
  timing.units[static_cast<std::size_t>(Stretch::kWordGap)] = 70.123456;  // a third delta byte
  MemorySink sink;
  MidiWriter writer(sink, timing, "");
  std::vector<Stretch> timeline;
  double ideal_units = 0;
  std::vector<double> ideal;
  for (int i = 0; i < 3000; ++i) {
    for (const Stretch s : {Stretch::kDot, Stretch::kLetterGap, Stretch::kDash,
                            i % 7 == 0 ? Stretch::kWordGap : Stretch::kLetterGap}) {
      timeline.push_back(s);
      ideal_units += timing.UnitsOf(s);
      ideal.push_back(ideal_units * kTicksPerUnit);
    }
  }
  writer.Write(timeline);
  const std::string& bytes = sink.bytes();
  std::size_t at = 0;
  std::int64_t tick = 0;
  bool saw_three_bytes = false;
  for (std::size_t k = 0; k < ideal.size(); ++k) {
    std::int64_t delta = 0;
    std::size_t size = 0;
    do {
      delta = (delta << 7) | (static_cast<std::uint8_t>(bytes[at + size]) & 0x7F);
    } while (static_cast<std::uint8_t>(bytes[at + size++]) & 0x80);
    ASSERT_GE(size, 2u);
    saw_three_bytes |= size == 3;
    tick += delta;
    ASSERT_LE(std::fabs(static_cast<double>(tick) - ideal[k]), 0.5 + 1e-6) << "event " << k;
    at += size + 3;
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_TRUE(saw_three_bytes);
}

// The playing time of what was written, at whole units and with fractional
// gaps: the units of every stretch at the unit's length; at whole units, a
// write refused as an overflow adds nothing.
TEST(MidiWriterTest, TellsHowLongWhatItWroteLasts) {
  Timing fractional = StandardTiming(20);
  fractional.units[static_cast<std::size_t>(Stretch::kWordGap)] = 9.25;
  const std::vector<Stretch> timeline{Stretch::kLetterGap, Stretch::kDot, Stretch::kElementGap,
                                      Stretch::kDash, Stretch::kWordGap, Stretch::kDot,
                                      Stretch::kLetterGap};
  for (const Timing& timing : {StandardTiming(20), StandardTiming(7), fractional}) {
    double units = 0;
    for (const Stretch stretch : timeline) units += timing.UnitsOf(stretch);
    const double expected = units * static_cast<double>(timing.unit_microseconds) / 1e6;
    MemorySink sink;
    MidiWriter writer(sink, timing, "");
    EXPECT_EQ(writer.seconds(), 0.0);
    writer.Write(timeline);
    EXPECT_NEAR(writer.seconds(), expected, 1e-12) << timing.wpm;
    writer.Write(timeline);
    EXPECT_NEAR(writer.seconds(), 2 * expected, 1e-12) << timing.wpm;
  }
  MemorySink sink;
  MidiWriter writer(sink, StandardTiming(20), "", kMorseKey, 12);
  writer.Write({timeline.data(), 1});
  const double before = writer.seconds();
  EXPECT_THROW(writer.Write(timeline), ErrorStop);
  EXPECT_EQ(writer.seconds(), before);
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// The track length is 32 bits: a write that would take the file past its
// limit stops the conversion before any of its bytes reach the sink.
TEST(MidiWriterTest, AWriteThatWouldPassTheLimitIsAnOverflowStop) {
  // "E": the header, three events (the opening gap, the dot, the last
  // gap) and the end of track.
  const std::uint64_t whole = kHeaderSize + 3 * 5 + kEndOfTrack.size();
  for (const std::uint64_t limit : {whole, whole - 1}) {
    MemorySink sink;
    MidiWriter writer(sink, StandardTiming(8), testing::StandardHeader(8), kMorseKey, limit);
    ConversionListener nobody;
    try {
      KeyText("E", writer, nobody);
      EXPECT_EQ(limit, whole);
      EXPECT_EQ(writer.Finish(), whole);
    } catch (const ErrorStop& stop) {
      EXPECT_LT(limit, whole);
      EXPECT_EQ(stop.message(), "Overflow");
      // The last gap never reached the sink.
      EXPECT_EQ(sink.bytes(), testing::StandardHeader(8) + Hex(std::string(kFirstOn) + kDotOff));
    }
  }
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// A sink that only appends, as a pipe does: a write back is a failure.
class AppendOnlySink : public MemorySink {
 public:
  void WriteAt(std::uint32_t offset, std::string_view) override {
    ADD_FAILURE() << "written back at " << offset;
  }
};

// With the length known beforehand, the file goes out in order, held back
// only by the last three bytes, and is byte for byte the file written
// back into: at whole units and at fractions of one, in pieces of any size.
TEST(MidiWriterTest, AKnownLengthWritesTheSameFileWithoutWritingBack) {
  Timing fractional = StandardTiming(20);
  fractional.units[static_cast<std::size_t>(Stretch::kLetterGap)] = 3.0 + 1.0 / 3.0;
  const std::pair<std::string_view, Timing> cases[] = {
      {"E", StandardTiming(8)},
      {"PARIS PARIS", StandardTiming(20)},
      {"CQ DE IW0ABC 73", fractional},
  };
  for (const auto& [text, timing] : cases) {
    MemorySink written_back;
    MidiWriter first(written_back, timing, MidiTemplate());
    ConversionListener nobody;
    KeyText(text, first, nobody);
    const std::uint32_t length = first.Finish();

    AppendOnlySink stream;
    MidiWriter streamed(stream, timing, MidiTemplate(), kMorseKey, MidiWriter::kMaxFileBytes, length);
    KeyText(text, streamed, nobody);
    EXPECT_EQ(streamed.Finish(), length) << text;
    EXPECT_EQ(stream.bytes(), written_back.bytes()) << text;
  }
}

// Along a speed ramp too: the Set Tempo events go out in order with the
// notes, at whole units and at fractions of one.
TEST(MidiWriterTest, AKnownLengthWritesTheSameRampedFile) {
  Timing fractional = StandardTiming(20);
  fractional.units[static_cast<std::size_t>(Stretch::kLetterGap)] = 3.0 + 1.0 / 3.0;
  const std::string text = "CQ CQ DE IW0ABC IW0ABC K";
  ConversionListener nobody;
  for (const Timing& timing : {StandardTiming(20), fractional}) {
    const SpeedCurve curve = SpeedCurve::Surveyed(
        timing, {40, 0, 0}, [&](TimelineWriter& into, const SpeedCurve* along) {
          KeyText(text, into, nobody, Alphabet::kStandard, along);
        });
    MemorySink written_back;
    MidiWriter first(written_back, curve.timing(), MidiTemplate());
    KeyText(text, first, nobody, Alphabet::kStandard, &curve);
    const std::uint32_t length = first.Finish();
    // A tempo event, FF 51 03, where each sign but the first starts.
    std::size_t tempos = 0;
    for (std::size_t at = written_back.bytes().find("\xFF\x51\x03", kHeaderSize);
         at != std::string::npos; at = written_back.bytes().find("\xFF\x51\x03", at + 1)) {
      ++tempos;
    }
    EXPECT_EQ(tempos, 18u);

    AppendOnlySink stream;
    MidiWriter streamed(stream, curve.timing(), MidiTemplate(), kMorseKey,
                        MidiWriter::kMaxFileBytes, length);
    KeyText(text, streamed, nobody, Alphabet::kStandard, &curve);
    EXPECT_EQ(streamed.Finish(), length);
    EXPECT_EQ(stream.bytes(), written_back.bytes());
    EXPECT_EQ(static_cast<unsigned char>(stream.bytes()[LastStatusPosition(length) - 1]), kNoteOff);
  }
}

TEST(MidiWriterTest, AKnownLengthThatIsWrongIsRefused) {
  AppendOnlySink stream;
  MidiWriter writer(stream, StandardTiming(8), MidiTemplate(), kMorseKey, MidiWriter::kMaxFileBytes, 85);
  ConversionListener nobody;
  KeyText("E", writer, nobody);
  EXPECT_THROW(writer.Finish(), ErrorStop);
}

}  // namespace
}  // namespace morsemid
