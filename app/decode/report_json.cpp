#include "app/decode/report_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace morsemid {
namespace {

// A figure to two decimals, or null.
nlohmann::json Figure(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  return std::round(*value * 100) / 100;
}

}  // namespace

std::string SendingReportJson(const SendingReport& report, std::string_view text) {
  nlohmann::ordered_json json;
  json["text"] = std::string(text);
  json["character_wpm"] = Figure(report.character_wpm);
  json["effective_wpm"] = Figure(report.effective_wpm);
  json["dash_dot_ratio"] = Figure(report.dash_dot_ratio);
  json["weight_percent"] = Figure(report.weight_percent);
  json["element_gap_units"] = Figure(report.element_gap_units);
  json["character_gap_units"] = Figure(report.character_gap_units);
  json["word_gap_units"] = Figure(report.word_gap_units);
  json["character_gap_target_units"] = Figure(report.character_gap_target_units);
  json["word_gap_target_units"] = Figure(report.word_gap_target_units);
  json["dot_spread_percent"] = Figure(report.dot_spread_percent);
  json["dash_spread_percent"] = Figure(report.dash_spread_percent);
  json["element_gap_spread_percent"] = Figure(report.element_gap_spread_percent);
  json["character_gap_spread_percent"] = Figure(report.character_gap_spread_percent);
  json["word_gap_spread_percent"] = Figure(report.word_gap_spread_percent);
  json["drift_percent_per_minute"] = Figure(report.drift_percent_per_minute);
  if (report.accuracy_percent) json["accuracy_percent"] = *report.accuracy_percent;
  nlohmann::ordered_json faults = nlohmann::ordered_json::array();
  for (const SendingFault& fault : report.faults) {
    faults.push_back({{"kind", fault.kind},
                      {"seconds", Figure(fault.seconds)},
                      {"word", fault.word},
                      {"sent", fault.sent},
                      {"keyed", fault.keyed}});
  }
  json["faults"] = std::move(faults);
  // Any byte that is no UTF-8 is replaced, never a throw.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace morsemid
