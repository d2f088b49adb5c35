#include "convert/morse/morse_keying.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/error_stop.h"
#include "convert/morse/morse_table.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::RecordingListener;
using testing::RecordingWriter;

std::string Timeline(std::string_view text) {
  RecordingWriter writer;
  RecordingListener listener;
  KeyText(text, writer, listener);
  return writer.symbols();
}

TEST(MorseTableTest, EveryRowIsOneCharacterOfDotsAndDashes) {
  std::set<char32_t> characters;
  for (const MorseCode& code : MorseTable()) {
    EXPECT_TRUE(characters.insert(code.character).second) << "twice: " << static_cast<long>(code.character);
    EXPECT_FALSE(code.elements.empty()) << static_cast<long>(code.character);
    EXPECT_EQ(code.elements.find_first_not_of(".-"), std::string_view::npos) << static_cast<long>(code.character);
    EXPECT_EQ(MorseElementsFor(code.character), code.elements);
  }
  EXPECT_TRUE(MorseElementsFor(' ').empty());
  EXPECT_TRUE(MorseElementsFor('a').empty());
  EXPECT_TRUE(MorseElementsFor(U'\u00C9').empty());
}

TEST(MorseTableTest, SampleCodes) {
  const std::pair<char, const char*> cases[] = {
      {'A', ".-"},     {'E', "."},       {'T', "-"},      {'Q', "--.-"},   {'0', "-----"},
      {'5', "....."},  {'.', ".-.-.-"},  {',', "--..--"}, {'?', "..--.."}, {'=', "-...-"},
      {'-', "-....-"}, {'\'', ".----."}, {'/', "-..-."}};
  for (const auto& [character, elements] : cases) {
    EXPECT_EQ(MorseElementsFor(static_cast<unsigned char>(character)), elements) << character;
  }
}

// "." dot, "-" dash, "^" gap inside a sign, "_" between signs, "|" between
// words. Every timeline opens with the silence before the first sign.
TEST(KeyTextTest, TimelinesOfMarksAndSpaces) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "_"},
      {" ", "_"},
      {"E", "_._"},
      {"T", "_-_"},
      {"A", "_.^-_"},
      {"EE", "_._._"},
      {"E E", "_.|._"},
      {" E", "_._"},
      {"E ", "_.|"},
      {" E ", "_.|"},
      {"0", "_-^-^-^-^-_"},
      {"CQ DE", "_-^.^-^._-^-^.^-|-^.^._._"},
  };
  for (const auto& [text, timeline] : cases) {
    EXPECT_EQ(Timeline(text), timeline) << "text \"" << text << "\"";
  }
}

TEST(KeyTextTest, EveryCharacterGivesItsElementsWithGapsBetween) {
  for (const MorseCode& code : MorseTable()) {
    std::string expected = "_";
    for (std::size_t i = 0; i < code.elements.size(); ++i) {
      if (i > 0) expected += '^';
      expected += code.elements[i];
    }
    expected += '_';
    const char character = static_cast<char>(code.character);
    EXPECT_EQ(Timeline(std::string_view(&character, 1)), expected) << character;
  }
}

// A sign is echoed only once its stretches have been written, and a blank
// once its word gap has: when writing fails part-way, the screen shows no
// more than the file holds.
TEST(KeyTextTest, EachSignIsEchoedAfterItsStretchesAreWritten) {
  std::string log;
  RecordingWriter writer;
  RecordingListener listener;
  writer.log = &log;
  listener.log = &log;
  KeyText(" ET E", writer, listener);
  EXPECT_EQ(log, "_/[ ]./[E]_-/[T]|/[ ]./[E]_/");
  EXPECT_EQ(listener.echo, " ET E");
}

// The extended alphabet's signs and prosigns: a prosign is one sign, its
// letters joined by element gaps, with no letter gap inside.
TEST(KeyTextTest, ExtendedSignsAndProsigns) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"É", "_.^.^-^.^._"},
      {"Ĝ!", "_-^-^.^-^._-^.^-^.^-^-_"},
      {"<AR>", "_.^-^.^-^._"},
      {"<SK> E", "_.^.^.^-^.^-|._"},
      {"E<BT>E", "_._-^.^.^.^-_._"},
  };
  for (const auto& [text, timeline] : cases) {
    RecordingWriter writer;
    RecordingListener listener;
    KeyText(text, writer, listener, Alphabet::kExtended);
    EXPECT_EQ(writer.symbols(), timeline) << text;
    EXPECT_EQ(listener.echo, text);
    // The standard alphabet has none of them.
    EXPECT_THROW(Timeline(text), ErrorStop) << text;
  }
}

TEST(KeyTextTest, ASignIsEchoedWhole) {
  std::string log;
  RecordingWriter writer;
  RecordingListener listener;
  writer.log = &log;
  listener.log = &log;
  KeyText("<AR>Ü", writer, listener, Alphabet::kExtended);
  EXPECT_EQ(log, "_/.^-^.^-^./[<AR>]_.^.^-^-/[Ü]_/");
}

// A listener with no use for the signs (a progress line, a batch run): it
// hears none of them, and the output gets many signs in each write.
class NoEcho : public RecordingListener {
 public:
  bool HearsSigns() const override { return false; }
};

// Counts the writes; each keeps its stretches between "/" in the log.
std::size_t Writes(const std::string& log) {
  return static_cast<std::size_t>(std::count(log.begin(), log.end(), '/'));
}

TEST(KeyTextTest, WithoutAnEchoTheSameTimelineComesInFewWrites) {
  std::string long_text;
  for (int i = 0; i < 600; ++i) long_text += "0.? ";  // past a gathering's few thousand stretches
  // Signs first met after a blank and met again after a sign, and the
  // reverse; a gathering filled in the middle of a sign.
  std::string unspaced;
  for (int i = 0; i < 700; ++i) unspaced += i % 7 == 0 ? " E" : "T$";
  const std::pair<std::string, Alphabet> cases[] = {
      {"E E EE", Alphabet::kStandard},    {"TE ET", Alphabet::kStandard},
      {unspaced, Alphabet::kExtended},    {"$ $$  $", Alphabet::kExtended},
      {"", Alphabet::kStandard},          {" ", Alphabet::kStandard},
      {"E", Alphabet::kStandard},         {" E ", Alphabet::kStandard},
      {"CQ DE", Alphabet::kStandard},     {long_text, Alphabet::kStandard},
      {"<SK> E", Alphabet::kExtended},    {"E<BT>É Ĝ! $$E$", Alphabet::kExtended},
  };
  for (const auto& [text, alphabet] : cases) {
    RecordingWriter echoed_writer;
    RecordingListener echoed;
    KeyText(text, echoed_writer, echoed, alphabet);

    std::string log;
    RecordingWriter writer;
    writer.log = &log;
    NoEcho listener;
    listener.log = &log;
    KeyText(text, writer, listener, alphabet);
    EXPECT_EQ(writer.symbols(), echoed_writer.symbols()) << text.substr(0, 20);
    EXPECT_EQ(listener.echo, "") << text.substr(0, 20);
    EXPECT_EQ(log.find('['), std::string::npos) << text.substr(0, 20);
    // The signs in one write and the closing gap in another; a few writes
    // for the long text, far from one a sign.
    EXPECT_LE(Writes(log), text.size() < 100 ? 2u : text.size() / 100) << text.substr(0, 20);
  }
}

// Each piece of a text reaches the output before the listener hears how far
// keying has come: nothing keyed stays gathered past KeySigns.
TEST(KeyTextTest, WithoutAnEchoEveryPieceIsWrittenWhenItIsKeyed) {
  RecordingWriter writer;
  NoEcho listener;
  Keyer keyer(writer, listener);
  KeySigns("ET", Alphabet::kStandard, keyer);
  EXPECT_EQ(writer.symbols(), "_._-");
  KeySigns(" E", Alphabet::kStandard, keyer);
  EXPECT_EQ(writer.symbols(), "_._-|.");
  keyer.Finish();
  EXPECT_EQ(writer.symbols(), "_._-|._");
}

TEST(KeyTextTest, CharacterWithoutCodeIsRefused) {
  EXPECT_THROW(Timeline("E!"), ErrorStop);
  EXPECT_THROW(Timeline("E\nE"), ErrorStop);
  EXPECT_THROW(Timeline("e"), ErrorStop);
  for (const std::string_view text : {"E#", "<AR", "<A R>", "é", "\xC3"}) {
    RecordingWriter writer;
    RecordingListener listener;
    EXPECT_THROW(KeyText(text, writer, listener, Alphabet::kExtended), ErrorStop) << text;
  }
}

// Along a speed curve each sign is keyed at the unit asked for where it
// starts: the change comes after the gap before the sign and before its
// first element, only where the unit differs, echoed or not alike.
TEST(KeyTextTest, AlongACurveEachSignIsKeyedAtItsOwnUnit) {
  ConversionListener nobody;
  const auto key = [&](std::string_view text) {
    return [text, &nobody](TimelineWriter& into, const SpeedCurve* along) {
      KeyText(text, into, nobody, Alphabet::kStandard, along);
    };
  };
  // "EE E": the signs start at units 3, 7 and 15; the ramp spans 3 to 15.
  const SpeedCurve curve = SpeedCurve::Surveyed(StandardTiming(20), {30, 0, 0}, key("EE E"));
  const std::string second = std::to_string(UnitMicrosecondsAt(std::sqrt(400 + 500.0 / 3)));
  const std::string expected = "_._@" + second + " .|@40000 ._";
  RecordingWriter echoed_writer;
  RecordingListener echoed;
  KeyText("EE E", echoed_writer, echoed, Alphabet::kStandard, &curve);
  EXPECT_EQ(echoed_writer.symbols(), expected);
  EXPECT_EQ(echoed.echo, "EE E");
  RecordingWriter writer;
  NoEcho listener;
  KeyText("EE E", writer, listener, Alphabet::kStandard, &curve);
  EXPECT_EQ(writer.symbols(), expected);
  // A long text without an echo: the same changes, the signs between them
  // still gathered.
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += "PARIS ";
  const SpeedCurve slow = SpeedCurve::Surveyed(StandardTiming(20), {{}, -1, 0.5}, key(long_text));
  RecordingWriter long_echoed;
  RecordingListener long_listener;
  KeyText(long_text, long_echoed, long_listener, Alphabet::kStandard, &slow);
  std::string log;
  RecordingWriter long_gathered;
  long_gathered.log = &log;
  NoEcho no_echo;
  KeyText(long_text, long_gathered, no_echo, Alphabet::kStandard, &slow);
  EXPECT_EQ(long_gathered.symbols(), long_echoed.symbols());
  EXPECT_NE(long_echoed.symbols().find("@63157 "), std::string::npos);  // 19 WPM after 30 s
  EXPECT_LT(Writes(log), long_text.size() / 10);
}

}  // namespace
}  // namespace morsemid
