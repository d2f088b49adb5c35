/*
 * Builds the JSON text of a sending report from a table that pairs each figure's key with a
 * pointer to its member. SendingReportJson walks that table in order, passing each value through
 * Figure, then adds the accuracy and the list of faults. A new optional figure needs only a row in
 * the table, and the rows' order is the order of the output.
 */
#include "app/decode/report_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace morsemid {
namespace {

// A figure to two decimals, or null.
nlohmann::json Figure(const std::optional<double>& value) {
  // JSON has no NaN or infinity, so a figure that is not finite becomes null, just like one that
  // was never measured.
  if (!value || !std::isfinite(*value)) return nullptr;
  // Scaled, rounded and scaled back: 2.346 becomes 234.6, then 235, then 2.35.
  return std::round(*value * 100) / 100;
}

// The report's figures, in the order the object gives them, by their names.
constexpr std::pair<const char*, std::optional<double> SendingReport::*> kFigures[] = {
    {"character_wpm", &SendingReport::character_wpm},
    {"effective_wpm", &SendingReport::effective_wpm},
    {"dash_dot_ratio", &SendingReport::dash_dot_ratio},
    {"weight_percent", &SendingReport::weight_percent},
    {"element_gap_units", &SendingReport::element_gap_units},
    {"character_gap_units", &SendingReport::character_gap_units},
    {"word_gap_units", &SendingReport::word_gap_units},
    {"character_gap_target_units", &SendingReport::character_gap_target_units},
    {"word_gap_target_units", &SendingReport::word_gap_target_units},
    {"dot_spread_percent", &SendingReport::dot_spread_percent},
    {"dash_spread_percent", &SendingReport::dash_spread_percent},
    {"element_gap_spread_percent", &SendingReport::element_gap_spread_percent},
    {"character_gap_spread_percent", &SendingReport::character_gap_spread_percent},
    {"word_gap_spread_percent", &SendingReport::word_gap_spread_percent},
    {"drift_percent_per_minute", &SendingReport::drift_percent_per_minute},
};

}  // namespace

std::string SendingReportJson(const SendingReport& report, std::string_view text) {
  // The ordered kind keeps the keys as they are inserted; the plain json type would sort them by
  // name.
  nlohmann::ordered_json json;
  json["text"] = std::string(text);
  for (const auto& [name, figure] : kFigures) json[name] = Figure(report.*figure);
  // Unlike the figures, a missing accuracy leaves its key out instead of giving null.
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
