#include "convert/decode/elements/sending_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "convert/decode/elements/element_decoder.h"
#include "convert/decode/elements/received_text.h"
#include "convert/morse/morse_table.h"

namespace morsemid {
namespace {

// A fist: its speed (a dot and the gap after it two units), dash:dot
// ratio, weight, the gaps between letters and words in units, how much
// faster it gets a minute, and gaps of its own after some letters (the
// letter's place in the text, from 0, and the gap in units).
struct Fist {
  double wpm = 20;
  double ratio = 3;
  double weight = 0.5;
  double character_gap = 3;
  double word_gap = 7;
  double faster_a_minute = 0;
  std::map<std::size_t, double> gap_after;
  std::map<std::size_t, double> dash_in;  // a letter's dashes this many units long
};

Fist FistOf(double wpm, double ratio, double weight, double character_gap, double word_gap) {
  Fist fist;
  fist.wpm = wpm;
  fist.ratio = ratio;
  fist.weight = weight;
  fist.character_gap = character_gap;
  fist.word_gap = word_gap;
  return fist;
}

std::vector<KeyEvent> Keyed(const std::string& text, const Fist& fist) {
  std::vector<KeyEvent> events;
  double at = 1;
  const auto unit = [&] { return 1.2 / fist.wpm / (1 + fist.faster_a_minute * (at - 1) / 60); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    const std::string_view elements = MorseElementsFor(static_cast<unsigned char>(text[i]));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const double dot = 2 * unit() * fist.weight;
      double mark = elements[e] == '.' ? dot : fist.ratio * dot;
      if (elements[e] == '-' && fist.dash_in.contains(i)) mark = fist.dash_in.at(i) * unit();
      events.push_back({at, true});
      at += mark;
      events.push_back({at, false});
      if (e + 1 < elements.size()) at += 2 * unit() * (1 - fist.weight);
    }
    double gap = i + 1 < text.size() && text[i + 1] == ' ' ? fist.word_gap : fist.character_gap;
    if (fist.gap_after.contains(i)) gap = fist.gap_after.at(i);
    at += gap * unit();
  }
  return events;
}

SendingReport Report(const std::string& text, const Fist& fist, std::optional<std::string_view> expected = std::nullopt,
                     std::string* decoded = nullptr) {
  ReceivedText received;
  ElementDecoder decoder(received.Listener());
  for (const KeyEvent& event : Keyed(text, fist)) decoder.Key(event);
  decoder.Finish();
  if (decoded != nullptr) *decoded = received.text();
  return ReportSending(decoder.judged(), received.signs(), expected);
}

const std::string kGroups = "KXQ7Z BV9LP C3MWY 0DHFJ 8GTRS U2NAE I1O4 6.,?/ 5=-'";

struct FistCase {
  const char* name;
  Fist fist;
};

class SendingReportTest : public ::testing::TestWithParam<FistCase> {};

TEST_P(SendingReportTest, MeasuresTheFist) {
  const Fist& fist = GetParam().fist;
  std::string decoded;
  const SendingReport report = Report(kGroups, fist, std::nullopt, &decoded);
  EXPECT_EQ(decoded, kGroups);
  ASSERT_TRUE(report.character_wpm && report.dash_dot_ratio && report.weight_percent && report.element_gap_units &&
              report.character_gap_units && report.word_gap_units && report.effective_wpm);
  EXPECT_NEAR(*report.character_wpm, fist.wpm, 0.5);
  EXPECT_NEAR(*report.dash_dot_ratio, fist.ratio, 0.05);
  EXPECT_NEAR(*report.weight_percent, 100 * fist.weight, 1.0);
  EXPECT_NEAR(*report.element_gap_units, 2 * (1 - fist.weight), 0.1);
  EXPECT_NEAR(*report.character_gap_units, fist.character_gap, 0.1);
  EXPECT_NEAR(*report.word_gap_units, fist.word_gap, 0.1);
  // Even keying spreads nothing, and keeps its speed.
  EXPECT_NEAR(report.dot_spread_percent.value_or(-1), 0, 0.5);
  EXPECT_NEAR(report.character_gap_spread_percent.value_or(-1), 0, 0.5);
  EXPECT_NEAR(report.drift_percent_per_minute.value_or(-1), 0, 0.5);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front().kind;
}

INSTANTIATE_TEST_SUITE_P(
    Fists, SendingReportTest,
    ::testing::Values(FistCase{"ideal_20", Fist{}},
                      FistCase{"heavy_20", FistOf(20, 3.5, 0.6, 2.2, 7)},
                      FistCase{"light_12", FistOf(12, 3.2, 0.42, 3.6, 9)},
                      FistCase{"fast_35", FistOf(35, 3.2, 0.55, 2.6, 6)}),
    [](const ::testing::TestParamInfo<FistCase>& row) { return std::string(row.param.name); });

// With the overall speed the learner keys for, the gaps between letters
// and words are measured against Farnsworth spacing's at the speed keyed:
// at 20 WPM for 10 overall, 10.89 and 25.42 units; an overall speed at or
// above the characters' keeps the standard 3 and 7.
TEST(SendingReportTest, FarnsworthSpacingHasItsOwnTargets) {
  const Fist fist = FistOf(20, 3, 0.5, 10.89, 25.42);
  std::string decoded;
  ReceivedText received;
  ElementDecoder decoder(received.Listener());
  for (const KeyEvent& event : Keyed(kGroups, fist)) decoder.Key(event);
  decoder.Finish();
  EXPECT_EQ(received.text(), kGroups);
  const SendingReport report = ReportSending(decoder.judged(), received.signs(), std::nullopt, 10);
  ASSERT_TRUE(report.character_gap_units && report.word_gap_units);
  EXPECT_NEAR(report.character_gap_target_units.value_or(0), 10.89, 0.05);
  EXPECT_NEAR(report.word_gap_target_units.value_or(0), 25.42, 0.1);
  EXPECT_NEAR(*report.character_gap_units, report.character_gap_target_units.value_or(0), 0.1);
  EXPECT_NEAR(*report.word_gap_units, report.word_gap_target_units.value_or(0), 0.2);
  const std::string text = SendingReportText(report);
  EXPECT_NE(text.find("character 10.89 (target 10.9), word 25.42 (target 25.4, Farnsworth 10 WPM)"),
            std::string::npos) << text;

  for (const int overall : {20, 25}) {
    const SendingReport standard = ReportSending(decoder.judged(), received.signs(), std::nullopt, overall);
    EXPECT_EQ(standard.character_gap_target_units, 3);
    EXPECT_EQ(standard.word_gap_target_units, 7);
    EXPECT_FALSE(standard.overall_wpm.has_value());
    EXPECT_NE(SendingReportText(standard).find("(ideal 3), word"), std::string::npos);
  }
}

TEST(SendingReportFaultsTest, LettersRunTogetherAndSplit) {
  // "AN" with 1.2 units between the letters reads as "P"; "P" with three
  // units inside it reads as "AN"; the gap after "CQ"'s C is a normal one.
  Fist fist;
  fist.gap_after[5] = 1.2;  // after the A of "TEST AN"
  std::string decoded;
  SendingReport report = Report("TEST AN CQ", fist, "TEST AN CQ", &decoded);
  EXPECT_EQ(decoded, "TEST P CQ");
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0].kind, "run_together");
  EXPECT_EQ(report.faults[0].sent, "AN");
  EXPECT_EQ(report.faults[0].keyed, "P");
  EXPECT_EQ(report.faults[0].word, 2);
  EXPECT_GT(report.faults[0].seconds, 1.0);
  ASSERT_TRUE(report.accuracy_percent.has_value());
  EXPECT_LT(*report.accuracy_percent, 100);

  // P (.--.) split after its first dash: ".-" and "-." are A and N.
  std::vector<KeyEvent> events = Keyed("P", Fist{});
  for (std::size_t i = 4; i < events.size(); ++i) events[i].seconds += 0.12;  // two more units
  std::vector<KeyEvent> more = Keyed("TESTS", Fist{});
  ReceivedText received;
  ElementDecoder decoder(received.Listener());
  for (const KeyEvent& event : more) decoder.Key(event);
  const double shift = more.back().seconds + 0.42;
  for (const KeyEvent& event : events) decoder.Key({event.seconds + shift, event.down});
  decoder.Finish();
  EXPECT_EQ(received.text(), "TESTS AN");
  report = ReportSending(decoder.judged(), received.signs(), "TESTS P");
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0].kind, "split_letter");
  EXPECT_EQ(report.faults[0].sent, "P");
  EXPECT_EQ(report.faults[0].keyed, "AN");
  EXPECT_EQ(report.faults[0].word, 2);
}

TEST(SendingReportFaultsTest, ADashTooShortIsNamedWithItsLetter) {
  Fist fist;
  fist.dash_in[7] = 2.2;  // the K of "PARIS OK"
  std::string decoded;
  const SendingReport report = Report("PARIS OK PARIS", fist, std::nullopt, &decoded);
  EXPECT_EQ(decoded, "PARIS OK PARIS");
  ASSERT_EQ(report.faults.size(), 2u);  // K has two dashes
  for (const SendingFault& fault : report.faults) {
    EXPECT_EQ(fault.kind, "short_dash");
    EXPECT_EQ(fault.keyed, "K");
    EXPECT_EQ(fault.word, 2);
  }
}

TEST(SendingReportFaultsTest, DriftIsTheSpeedsChangeAMinute) {
  Fist fist;
  fist.faster_a_minute = 0.10;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "PARIS ";  // about two minutes at 20 WPM
  text.pop_back();
  const SendingReport report = Report(text, fist);
  ASSERT_TRUE(report.drift_percent_per_minute.has_value());
  EXPECT_NEAR(*report.drift_percent_per_minute, 10, 1.5);
}

TEST(SendingReportFaultsTest, NothingToMeasureIsNoFigure) {
  const SendingReport report = ReportSending({}, {}, std::nullopt);
  EXPECT_FALSE(report.character_wpm.has_value());
  EXPECT_FALSE(report.dash_dot_ratio.has_value());
  EXPECT_FALSE(report.character_gap_target_units.has_value());
  EXPECT_FALSE(report.drift_percent_per_minute.has_value());
  EXPECT_TRUE(report.faults.empty());
  EXPECT_NE(SendingReportText(report).find("Character speed - WPM"), std::string::npos);
}

}  // namespace
}  // namespace morsemid
