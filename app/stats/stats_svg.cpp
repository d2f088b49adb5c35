/*
 * Draws the statistics as up to three bar charts stacked in one SVG image. StatsSvg turns
 * sessions, signs and lesson steps into BarOf values, and Chart appends each group to a shared
 * string and returns the height it took. That height moves the top of the next chart down, and the
 * final top becomes the height of the image. Text from the history passes through Xml on its way
 * into the markup.
 */
#include "app/stats/stats_svg.h"

#include <algorithm>

#include "core/printable.h"

namespace morsemid {
namespace {

constexpr int kMargin = 40;
constexpr int kBarWidth = 24;
// Must stay larger than kBarWidth, or neighbouring bars touch.
constexpr int kBarStep = 34;       // a bar and the gap after it
constexpr int kChartHeight = 150;  // 100 % (or the highest lesson)
constexpr int kTitleRoom = 30;     // a chart's title above it
constexpr int kLabelRoom = 36;     // the labels under the bars
constexpr int kChartGap = 30;

// Text for XML: made printable (no control character, valid UTF-8), then
// the five characters XML gives meaning escaped.
std::string Xml(std::string_view text) {
  std::string escaped;
  for (const char c : Printable(text)) {
    // Each character is escaped once as it is copied, so the & of an entity just added is not
    // escaped again.
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string ShortDate(const std::string& date) {
  // "2026-12-25T01:30:00Z" as "12-25"; another date as it is, cut.
  if (date.size() == 20 && date[10] == 'T') return date.substr(5, 5);
  // A text shorter than ten bytes comes back whole, as substr stops at its end.
  return date.substr(0, 10);
}

std::string Number(int value) { return std::to_string(value); }

// One chart: its title, its bars (height in 0 to 1 of the chart, the text
// above it, the label under it, the tooltip), at `top`. Returns its
// height.
struct BarOf {
  // A fraction of kChartHeight; Chart holds it within 0 to 1.
  double height = 0;
  std::string above;
  std::string below;
  std::string tooltip;
};

// Appends to svg and leaves top to the caller, who must add the returned height. The id is written
// unescaped, so pass a plain literal.
int Chart(const std::string& id, const std::string& title, const std::vector<BarOf>& bars, int top,
          std::string& svg) {
  // SVG counts y downwards, so bars are placed by subtracting from this base line: the first
  // chart, at top 20, has it at 200.
  const int base = top + kTitleRoom + kChartHeight;
  svg += "  <g id=\"" + id + "\">\n";
  svg += "    <text x=\"" + Number(kMargin) + "\" y=\"" + Number(top + 16) +
         "\" font-size=\"15\" font-weight=\"bold\">" + Xml(title) + "</text>\n";
  svg += "    <line x1=\"" + Number(kMargin) + "\" y1=\"" + Number(base) + "\" x2=\"" +
         Number(kMargin + static_cast<int>(bars.size()) * kBarStep) + "\" y2=\"" + Number(base) +
         "\" stroke=\"#888\"/>\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const BarOf& bar = bars[i];
    const int x = kMargin + static_cast<int>(i) * kBarStep;
    // The added half rounds to the nearest unit: 75 % of 150 is 112.5 and gives 113, so with the
    // base at 200 the bar starts at y 87.
    const int height = static_cast<int>(std::clamp(bar.height, 0.0, 1.0) * kChartHeight + 0.5);
    // Both texts are anchored at their middle, so they centre on the bar: the third bar has x 108
    // and middle 120.
    const int middle = x + kBarWidth / 2;
    svg += "    <rect class=\"bar\" x=\"" + Number(x) + "\" y=\"" + Number(base - height) + "\" width=\"" +
           Number(kBarWidth) + "\" height=\"" + Number(height) + "\" fill=\"#3a7bd5\"><title>" +
           Xml(bar.tooltip) + "</title></rect>\n";
    svg += "    <text class=\"value\" x=\"" + Number(middle) + "\" y=\"" + Number(base - height - 4) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + Xml(bar.above) + "</text>\n";
    svg += "    <text class=\"label\" x=\"" + Number(middle) + "\" y=\"" + Number(base + 14) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + Xml(bar.below) + "</text>\n";
  }
  svg += "  </g>\n";
  // Always 216, whatever the bars hold; the gap between charts is added by the caller.
  return kTitleRoom + kChartHeight + kLabelRoom;
}

}  // namespace

std::string StatsSvg(const HistoryStats& stats) {
  std::vector<BarOf> sessions;
  for (const HistoryStats::Session& session : stats.sessions) {
    std::string tooltip = session.date + ", " + session.kind;
    if (session.lesson > 0) tooltip += ", lesson " + Number(session.lesson);
    tooltip += ", " + session.speed + ": " + Number(session.percent) + " %";
    sessions.push_back({session.percent / 100.0, Number(session.percent) + " %", ShortDate(session.date), tooltip});
  }
  std::vector<BarOf> signs;
  for (const HistoryStats::Sign& sign : stats.signs) {
    std::string tooltip = sign.sign + ": " + Number(sign.right) + " of " + Number(sign.sent) + " right";
    if (sign.median_ms) tooltip += ", answered in " + Number(*sign.median_ms) + " ms (median)";
    signs.push_back({sign.percent / 100.0, Number(sign.percent) + " %", sign.sign, tooltip});
  }
  std::vector<BarOf> lessons;
  // Starting at 1 keeps the division below from meeting zero. The highest lesson fills the chart
  // and the others are scaled to it: with 8 as the highest, lesson 6 stands at 0.75.
  int highest = 1;
  for (const HistoryStats::LessonStep& step : stats.lessons) highest = std::max(highest, step.lesson);
  for (const HistoryStats::LessonStep& step : stats.lessons) {
    lessons.push_back({static_cast<double>(step.lesson) / highest, Number(step.lesson), ShortDate(step.date),
                       "lesson " + Number(step.lesson) + " from " + step.date});
  }

  // The widest chart sets the width for all. The floor of 12 bars leaves room for the titles when
  // there are few: 2 * 40 + 12 * 34 is 488, while 30 bars need 1100.
  const std::size_t most = std::max({sessions.size(), signs.size(), lessons.size(), std::size_t{12}});
  const int width = 2 * kMargin + static_cast<int>(most) * kBarStep;
  std::string charts;
  int top = kMargin / 2;
  std::string sessions_title = "Accuracy per session";
  if (stats.earlier_sessions > 0) {
    sessions_title += " (the last " + Number(static_cast<int>(stats.sessions.size())) + " of " +
                      Number(static_cast<int>(stats.sessions.size()) + stats.earlier_sessions) + ")";
  }
  // Drawn even without bars, unlike the two charts after it, which leave no gap when they are
  // empty.
  top += Chart("sessions", sessions_title, sessions, top, charts) + kChartGap;
  if (!signs.empty()) {
    top += Chart("signs", "Accuracy per sign over the last " + Number(stats.sessions_counted) + " sessions",
                 signs, top, charts) + kChartGap;
  }
  if (!lessons.empty()) top += Chart("lessons", "Koch lesson", lessons, top, charts) + kChartGap;
  const int height = top;

  // The charts are gathered first because this header needs the height, known once the last of
  // them is laid out.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "\" height=\"" +
         Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
         "\" font-family=\"sans-serif\">\n"
         "  <title>morsemid: the history of practice</title>\n"
         "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         charts + "</svg>\n";
}

}  // namespace morsemid
