/*
 * Checks a MIDI file from its header through its note events to its closing. HeaderForSpeed varies
 * the template's tempo and label, AppendNoteEvent adds five-byte events to a sink, and
 * FinishMidiFile works on the bytes already there: it silences the last note, adds the end of
 * track, fills in the track length and shows a number on the screen. MemorySink keeps the bytes so
 * that the tests can compare them.
 */
#include "convert/midi_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/error_stop.h"
#include "convert/speed_table.h"
#include "support/hex.h"

namespace morsemid {
namespace {

using testing::Hex;

std::string Template() { return std::string(HeaderTemplate().begin(), HeaderTemplate().end()); }

TEST(HeaderTemplateTest, HoldsTheChunksAndPrologue) {
  const std::string header = Template();
  ASSERT_EQ(header.size(), 65u);
  EXPECT_EQ(header.substr(0, 22), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 00 F0 "
                                      "4D 54 72 6B 00 00 00 48"));
  EXPECT_EQ(header.substr(22, 12), Hex("00 FF 58 04 01 02 18 08 00 FF 51 03"));
  EXPECT_EQ(header.substr(34, 3), Hex("02 49 F0"));
  EXPECT_EQ(header.substr(37, 4), Hex("00 FF 04 07"));
  EXPECT_EQ(header.substr(41, 7), "TONGEN ");
  EXPECT_EQ(header.substr(48, 7), Hex("00 C0 50 00 FF 01 0A"));
  EXPECT_EQ(header.substr(55), " [08 WPM] ");
}

TEST(HeaderTemplateTest, EightWpmIsTheTemplateItself) { EXPECT_EQ(HeaderForSpeed(8), Template()); }

TEST(HeaderTemplateTest, SpeedChangesOnlyTempoAndLabel) {
  const std::string original = Template();
  for (int wpm = kMinWpm; wpm <= kMaxWpm; ++wpm) {
    SCOPED_TRACE(wpm);
    const std::string header = HeaderForSpeed(wpm);
    ASSERT_EQ(header.size(), 65u);
    for (std::size_t offset = 0; offset < header.size(); ++offset) {
      const bool patchable = (offset >= 34 && offset <= 36) || offset == 57 || offset == 58;
      if (!patchable) {
        EXPECT_EQ(header[offset], original[offset]) << "offset " << offset;
      }
    }
    // Ties the header to the speed table: the three tempo bytes must be those that TempoBytesFor
    // gives for the same speed.
    const auto tempo = TempoBytesFor(wpm);
    EXPECT_EQ(header.substr(34, 3), std::string(tempo.begin(), tempo.end()));
  }
}

TEST(HeaderTemplateTest, LabelNamesTheUnitOfItsDigits) {
  EXPECT_EQ(HeaderForSpeed(2).substr(55), " [02 WPM] ");
  EXPECT_EQ(HeaderForSpeed(12).substr(55), " [12 WPM] ");
  EXPECT_EQ(HeaderForSpeed(12).substr(34, 3), Hex("01 86 A0"));
  EXPECT_EQ(HeaderForSpeed(20).substr(55), " [20 WPM] ");
  EXPECT_EQ(HeaderForSpeed(20).substr(34, 3), Hex("00 EA 60"));
}

TEST(HeaderTemplateTest, SpeedOutsideTheTableIsRefused) {
  EXPECT_THROW(HeaderForSpeed(1), ErrorStop);
  EXPECT_THROW(HeaderForSpeed(21), ErrorStop);
}

// Two bytes of seven bits hold at most 127 * 128 + 127 = 16383, so 16384 is refused rather than
// given a third byte.
TEST(NoteEventTest, DeltaIsAlwaysTwoBytes) {
  const std::pair<int, std::string> cases[] = {
      {240, "81 70"}, {720, "85 50"}, {1680, "8D 10"}, {128, "81 00"}, {16383, "FF 7F"}};
  for (const auto& [ticks, bytes] : cases) {
    SCOPED_TRACE(ticks);
    const auto delta = EncodeDelta(ticks);
    EXPECT_EQ(std::string(delta.begin(), delta.end()), Hex(bytes));
  }
  EXPECT_THROW(EncodeDelta(16384), ErrorStop);
  EXPECT_THROW(EncodeDelta(-1), ErrorStop);
}

// The first member counts units of 240 ticks: 7 makes 1680, which is 13 * 128 + 16 and so 8D 10.
// Status 90 switches the note on and 80 off, with the same key and velocity.
TEST(NoteEventTest, FiveBytesWithStatusKeyAndVelocity) {
  const auto on = NoteEvent{7, kNoteOn}.Bytes();
  const auto off = NoteEvent{3, kNoteOff}.Bytes();
  EXPECT_EQ(std::string(on.begin(), on.end()), Hex("8D 10 90 4E FF"));
  EXPECT_EQ(std::string(off.begin(), off.end()), Hex("85 50 80 4E FF"));
  MemorySink sink;
  AppendNoteEvent(sink, NoteEvent{1, kNoteOn});
  EXPECT_EQ(sink.bytes(), Hex("81 70 90 4E FF"));
}

// The field leaves out the first 22 bytes of the file, so 94 gives 72, or 0x48.
TEST(TrackLengthTest, CountsTheBytesAfterTheField) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {74, "00 00 34"},             // an empty text
      {84, "00 00 3E"},             // "E"
      {94, "00 00 48"},             // "E E": the template's own value
      {22 + 0x1DFFF8, "1D FF F8"},  // the longest text, six elements a character
      {22 + 0x123456, "12 34 56"},
      {22 + 0x1ABCDEF, "AB CD EF"},  // only the low 24 bits fit
  };
  for (const auto& [length, bytes] : cases) {
    SCOPED_TRACE(length);
    const auto field = EncodeTrackLength(length);
    EXPECT_EQ(std::string(field.begin(), field.end()), Hex(bytes));
  }
  EXPECT_THROW(EncodeTrackLength(21), ErrorStop);
}

TEST(FinishMidiFileTest, ClosesTrackFixesLengthAndSilencesLastNote) {
  MemorySink sink;
  sink.Append(Template());
  sink.Append(Hex("85 50 90 4E FF"));
  Screen screen;
  screen.MoveCursor(10, 1);
  EXPECT_EQ(FinishMidiFile(sink, screen), 74u);
  std::string expected = Template();
  // The 74 bytes are the template's 65, one event of five and an end of track of four; less 22
  // that is 52, or 0x34, written at offset 19.
  expected.replace(19, 3, Hex("00 00 34"));
  // The last note-on has no note-off after it, so its status turns from 90 to 80 in place and the
  // track ends silent.
  expected += Hex("85 50 80 4E FF 00 FF 2F 00");
  EXPECT_EQ(sink.bytes(), expected);
  // The number shown is six less than the length returned: 68 for 74 here, 78 for 84 in the next
  // test.
  EXPECT_EQ(screen.RowText(10).substr(0, 5), " 68  ");
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(FinishMidiFileTest, OnlyTheLastNoteOnChanges) {
  MemorySink sink;
  sink.Append(Template());
  const std::string events = Hex("85 50 90 4E FF 81 70 80 4E FF 85 50 90 4E FF");
  sink.Append(events);
  Screen screen;
  EXPECT_EQ(FinishMidiFile(sink, screen), 84u);
  // The first note-on keeps its 90; the change is made to the last event, not to each 90 in the
  // track.
  EXPECT_EQ(sink.bytes().substr(65),
            Hex("85 50 90 4E FF 81 70 80 4E FF 85 50 80 4E FF 00 FF 2F 00"));
  EXPECT_EQ(sink.bytes().substr(19, 3), Hex("00 00 3E"));
  EXPECT_EQ(screen.RowText(1).substr(0, 4), " 78 ");
}

}  // namespace
}  // namespace morsemid
