#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/decode/elements/element_decoder.h"

namespace morsemid {

/// A fault of the sending, where it happened: the kind ("run_together":
/// two letters keyed with too short a gap, read as one sign;
/// "split_letter": one letter keyed with a gap inside, read as two;
/// "short_dash": a dash under 2.5 units), the time of its sign in the
/// keying, the word (from 1), what was meant and what was keyed.
struct SendingFault {
  std::string kind;
  double seconds = 0;
  int word = 0;
  std::string sent;
  std::string keyed;
};

/// How a learner's sending measures against the ideal timing. The unit is
/// half a dot and the gap after it; each figure is missing where the
/// keying has nothing to measure it by (no dash, no word gap, ...).
struct SendingReport {
  std::optional<double> character_wpm;
  std::optional<double> effective_wpm;
  std::optional<double> dash_dot_ratio;        // ideal 3
  std::optional<double> weight_percent;        // a dot's share of itself and the gap after it; ideal 50
  std::optional<double> element_gap_units;     // ideal 1
  std::optional<double> character_gap_units;   // ideal 3
  std::optional<double> word_gap_units;        // ideal 7
  /// What the gaps between characters and words are measured against: 3
  /// and 7 units, or with an overall speed below the characters' the
  /// Farnsworth spacing's longer gaps at that speed.
  std::optional<double> character_gap_target_units;
  std::optional<double> word_gap_target_units;
  std::optional<int> overall_wpm;  // the overall speed the targets are for
  // The spread of each (the coefficient of variation), in per cent.
  std::optional<double> dot_spread_percent;
  std::optional<double> dash_spread_percent;
  std::optional<double> element_gap_spread_percent;
  std::optional<double> character_gap_spread_percent;
  std::optional<double> word_gap_spread_percent;
  /// How fast the speed changes, in per cent of itself a minute (faster is
  /// positive).
  std::optional<double> drift_percent_per_minute;
  std::vector<SendingFault> faults;
  /// With the text meant: its signs keyed right, in per cent.
  std::optional<int> accuracy_percent;
};

/// The report of the keying the decoder judged (`judged`, `signs`); with
/// `expected` the decoded text is aligned with it as the copy check
/// aligns a copy, for the faults of letters run together or split. With
/// `overall_wpm` (the learner's Farnsworth speed) below the character
/// speed measured, the gaps are measured against the Farnsworth targets.
SendingReport ReportSending(const std::vector<JudgedStretch>& judged, const std::vector<ReceivedSign>& signs,
                            std::optional<std::string_view> expected, std::optional<int> overall_wpm = std::nullopt);

/// The report as lines of text, for a terminal.
std::string SendingReportText(const SendingReport& report);

}  // namespace morsemid
