// The stages after the sound: the unit from mark lengths, the reading of
// signs, and the element decoder that turns key events into text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/decode/elements/element_decoder.h"
#include "convert/decode/elements/received_text.h"
#include "convert/decode/elements/sign_reading.h"
#include "convert/decode/elements/unit_estimate.h"
#include "convert/morse/morse_table.h"

namespace morsemid {
namespace {

struct UnitCase {
  const char* name;
  std::vector<double> marks;
  std::vector<double> gaps;
  std::optional<double> previous;
  double unit;
};

class UnitEstimateTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitEstimateTest, FindsTheUnit) {
  const UnitCase& c = GetParam();
  const std::optional<double> unit = EstimateUnit(c.marks, c.gaps, c.previous);
  ASSERT_TRUE(unit.has_value());
  EXPECT_NEAR(*unit, c.unit, 0.05 * c.unit) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, UnitEstimateTest,
    ::testing::Values(
        // Dots and dashes at 20 WPM (60 ms), the dashes a third of the unit each.
        UnitCase{"mixed", {0.06, 0.18, 0.06, 0.06, 0.18, 0.18, 0.06}, {0.06, 0.18}, std::nullopt, 0.06},
        // Jittered: the medians, not the extremes.
        UnitCase{"jittered", {0.05, 0.2, 0.07, 0.06, 0.16, 0.19, 0.065, 0.055}, {}, std::nullopt, 0.0605},
        // Dashes only ("TTT", "MO"): three times the element gaps.
        UnitCase{"dashes_by_gaps", {0.3, 0.3, 0.31, 0.29}, {0.1, 0.1, 0.3}, std::nullopt, 0.1},
        // Dots only ("EISH"): about as long as the element gaps.
        UnitCase{"dots_by_gaps", {0.1, 0.1, 0.11, 0.09}, {0.1, 0.1, 0.3}, std::nullopt, 0.1},
        // Dashes only, the unit known before.
        UnitCase{"dashes_by_previous", {0.3, 0.3, 0.3}, {}, 0.1, 0.1},
        // Dots only, the unit known before.
        UnitCase{"dots_by_previous", {0.1, 0.1}, {}, 0.1, 0.1}),
    [](const ::testing::TestParamInfo<UnitCase>& row) { return std::string(row.param.name); });

TEST(UnitEstimateTest, NothingWithoutMarks) {
  EXPECT_FALSE(EstimateUnit({}, {}, std::nullopt).has_value());
  EXPECT_EQ(EstimateUnit({}, {}, 0.2), 0.2);
}

TEST(SignReadingTest, ReadsTheTablesSignsAndProsigns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {".-", "A"},    {"--..", "Z"},  {"-----", "0"}, {".-.-.-", "."},  {"..--..", "?"},
      {"-..-.", "/"}, {".--.-.", "@"}, {"...-.-", "<SK>"}, {"...---...", "<SOS>"},
      {"........", "<HH>"}, {"......-", "*"}, {"", "*"}};
  for (const auto& [elements, text] : cases) EXPECT_EQ(ReadSign(elements), text) << elements;
}

// Key events from a notation: each character one unit ('=' key down, '_'
// key up), `unit` seconds each, starting after a second of silence.
std::vector<KeyEvent> Keyed(const std::string& pattern, double unit) {
  std::vector<KeyEvent> events;
  bool down = false;
  for (std::size_t i = 0; i <= pattern.size(); ++i) {
    const bool now = i < pattern.size() && pattern[i] == '=';
    if (now != down) events.push_back({1.0 + unit * static_cast<double>(i), now});
    down = now;
  }
  return events;
}

std::string Decoded(const std::vector<KeyEvent>& events) {
  ReceivedText text;
  ElementDecoder decoder(text.Listener());
  for (const KeyEvent& event : events) decoder.Key(event);
  decoder.Finish();
  return text.text();
}

TEST(ElementDecoderTest, SplitsMarksAndGapsAtTwoAndFiveUnits) {
  // "PARIS PARIS" at 0.05 s a unit.
  const std::string paris = "=_===_===_=___=_===___=_===_=___=_=___=_=_=";
  EXPECT_EQ(Decoded(Keyed(paris + "_______" + paris, 0.05)), "PARIS PARIS");
  // Gaps just under two and five units are still element and letter gaps.
  std::vector<KeyEvent> events = {{0, true}, {0.1, false}, {0.19, true}, {0.29, false},
                                  {0.78, true}, {0.88, false}, {0.99, true}, {1.29, false},
                                  {1.40, true}, {1.70, false}};
  // dot dot (gap 0.9 u) | letter gap 4.9 u | dot dash dash: "I" "W"
  EXPECT_EQ(Decoded(events), "IW");
  // A gap of five units or more parts words.
  events[4].seconds = 0.79;  // gap 0.50 s: five units
  events[5].seconds = 0.89;
  EXPECT_EQ(Decoded(events), "I W");
}

struct WordGapCase {
  const char* name;
  std::vector<double> gaps;  // in units of 0.1 s
  double word_gap;           // the shortest gap between words, in the same units
};

class WordGapTest : public ::testing::TestWithParam<WordGapCase> {};

TEST_P(WordGapTest, FindsTheShortestWordGap) {
  const WordGapCase& c = GetParam();
  std::vector<double> gaps;
  for (const double units : c.gaps) gaps.push_back(0.1 * units);
  EXPECT_NEAR(WordGapAt(gaps, 0.1), 0.1 * c.word_gap, 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, WordGapTest,
    ::testing::Values(
        // Standard spacing, letters at 3 and words at 7: five units.
        WordGapCase{"standard", {1, 1, 3, 1, 3, 7, 1, 3, 3, 7}, 5},
        // Only one kind of gap between signs: five units, whatever they are.
        WordGapCase{"letters_only", {1, 3, 1, 3.2, 2.9}, 5},
        WordGapCase{"long_gaps_only", {1, 12, 1, 12, 12}, 5},
        // Farnsworth spacing: letters at 12, words at 28; five thirds of 12.
        WordGapCase{"farnsworth", {1, 12, 1, 12, 28, 1, 12, 12, 28}, 20},
        // A fist that leaves long pauses between words: still five units.
        WordGapCase{"long_pauses", {1, 3, 1, 3, 15, 1, 3, 20}, 5}),
    [](const ::testing::TestParamInfo<WordGapCase>& row) { return std::string(row.param.name); });

// A text keyed with Farnsworth spacing (characters at `character_wpm`, the
// whole at `overall_wpm`: the gaps between signs and words stretched as
// the program stretches them) reads back with its words, at the ordinary
// speed as well.
TEST(ElementDecoderTest, ReadsTheWordsOfFarnsworthSpacing) {
  const std::string text = "PARIS CQ TEST 73 MORSE CODE THE QUICK BROWN FOX";
  for (const auto& [character_wpm, overall_wpm] : std::vector<std::pair<double, double>>{
           {20, 20}, {20, 10}, {20, 5}, {30, 12}, {12, 6}, {40, 20}, {25, 15}}) {
    const double unit = 1.2 / character_wpm;
    const double spacing = (60 / overall_wpm - 31 * unit) / 19;  // a share of the spacing, in seconds
    std::vector<KeyEvent> events;
    double at = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ') continue;
      const std::string_view elements = MorseElementsFor(static_cast<unsigned char>(text[i]));
      for (std::size_t e = 0; e < elements.size(); ++e) {
        events.push_back({at, true});
        at += (elements[e] == '.' ? 1 : 3) * unit;
        events.push_back({at, false});
        if (e + 1 < elements.size()) at += unit;
      }
      at += (i + 1 < text.size() && text[i + 1] == ' ' ? 7 : 3) * spacing;
    }
    EXPECT_EQ(Decoded(events), text) << character_wpm << " WPM, overall " << overall_wpm;
  }
}

TEST(ElementDecoderTest, MergesFragmentsUnderAThirdOfAUnit) {
  // "TEST" with a drop-out of a fifth of a unit in the first dash and a
  // click of a fifth of a unit in a letter gap.
  std::vector<KeyEvent> events = {
      {0, true},         {0.14, false},     {0.16, true},     {0.30, false},  // T, broken
      {0.60, true},      {0.70, false},                                     // E
      {0.85, true},      {0.87, false},                                     // a click
      {1.00, true},      {1.10, false},     {1.20, true},     {1.30, false},
      {1.40, true},      {1.50, false},                                     // S
      {1.80, true},      {2.10, false}};                                    // T
  EXPECT_EQ(Decoded(events), "TEST");
}

TEST(ElementDecoderTest, ReadsWithoutASpeedGivenAndFollowsADrift) {
  // The same groups at 12 WPM slowing to 8: each letter gap still three of
  // its own units.
  std::string pattern;
  const std::string group = "===_=_===_=___===_===_=_===___=_=_=___===";  // C Q S T
  for (int i = 0; i < 30; ++i) pattern += group + "_______";
  std::vector<KeyEvent> events;
  bool down = false;
  double at = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool now = pattern[i] == '=';
    if (now != down) events.push_back({at, now});
    down = now;
    at += 0.1 * (1 + 0.5 * static_cast<double>(i) / static_cast<double>(pattern.size()));
  }
  events.push_back({at, false});
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += i == 0 ? "CQST" : " CQST";
  EXPECT_EQ(Decoded(events), expected);
}

TEST(ElementDecoderTest, SettlesAfterAPauseLongerThanAWordGap) {
  // "CQ" at 0.05 s a unit, fewer marks than the decoder looks ahead: only
  // time passing with the key up gives its letters before the keying ends.
  const std::string cq = "===_=_===_=___===_===_=_===";
  ReceivedText text;
  ElementDecoder decoder(text.Listener());
  const std::vector<KeyEvent> events = Keyed(cq, 0.05);
  for (const KeyEvent& event : events) decoder.Key(event);
  const double last = events.back().seconds;
  decoder.Settle(last + 0.2);  // four units: a letter gap, perhaps more to come
  EXPECT_EQ(text.text(), "");
  decoder.Settle(last + 0.5);  // ten units: past any word gap
  EXPECT_EQ(text.text(), "CQ");
  // The keying goes on after the pause: a word apart, nothing said twice.
  for (const KeyEvent& event : Keyed(cq, 0.05)) decoder.Key({event.seconds + last + 1, event.down});
  decoder.Finish();
  EXPECT_EQ(text.text(), "CQ CQ");
  // With the key down nothing is settled, however long.
  ReceivedText held;
  ElementDecoder holding(held.Listener());
  holding.Key({0, true});
  holding.Key({0.05, false});
  holding.Key({0.10, true});
  holding.Settle(60);
  EXPECT_EQ(held.text(), "");
}

TEST(ReceivedTextTest, WritesElementsAsPrintDoes) {
  ReceivedText text;
  text.WordGap();  // no blank before the first word
  text.Sign({".--.", "P"});
  text.Sign({".-", "A"});
  text.WordGap();
  text.WordGap();
  text.Sign({"...", "S"});
  EXPECT_EQ(text.text(), "PA S");
  EXPECT_EQ(text.elements(), ".--. .- / ...");
}

}  // namespace
}  // namespace morsemid
