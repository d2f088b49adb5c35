#pragma once

#include <string>
#include <string_view>

#include "convert/decode/elements/sending_report.h"

namespace morsemid {

/// The report of the sending as one JSON object (--score --json), beside
/// the decoded text: "text", the figures by their names ("character_wpm",
/// "effective_wpm", "dash_dot_ratio", "weight_percent",
/// "element_gap_units", "character_gap_units", "word_gap_units", the
/// "..._spread_percent" of each, "drift_percent_per_minute"; null where
/// nothing measures one), "accuracy_percent" with an expected text, and
/// "faults", each with "kind", "seconds", "word", "sent" and "keyed".
std::string SendingReportJson(const SendingReport& report, std::string_view text);

}  // namespace morsemid
