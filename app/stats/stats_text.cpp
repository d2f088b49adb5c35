/*
 * Lays the statistics out as aligned lines for a terminal. StatsText has Sessions, Signs and
 * Lessons append to one string in turn, and the last two add nothing when they have no data.
 * Fields from the history are made printable and cut to a width first, then measured, so that each
 * column is as wide as its widest entry. Padding counts characters and not bytes, which keeps the
 * columns straight behind UTF-8 text and block characters.
 */
#include "app/stats/stats_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/printable.h"

namespace morsemid {
namespace {

// The bars of the accuracy, 100 % across this many cells; a Koch lesson's
// bar takes a cell a lesson, up to its own most.
constexpr int kPercentBarCells = 20;
constexpr int kLessonBarCells = 40;
// The widest speed shown in its column; a longer one is cut.
constexpr int kSpeedColumns = 24;

// The columns a printable text takes: one per character (the signs, kinds
// and speeds of a history are narrow).
int ColumnsOf(const std::string& text) {
  int columns = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted: a block
    // character is three bytes but one column.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

std::string PadRight(std::string text, int columns) {
  // A text already wider than the column is left whole; the max keeps a negative difference from
  // becoming a huge size.
  text.append(static_cast<std::size_t>(std::max(0, columns - ColumnsOf(text))), ' ');
  return text;
}

std::string PadLeft(const std::string& text, int columns) {
  return std::string(static_cast<std::size_t>(std::max(0, columns - ColumnsOf(text))), ' ') + text;
}

// Ends a line, without the blanks an empty column or bar left at its end.
void EndLine(std::string& text) {
  // The text may hold all the lines so far; the search stops at the newline before this line, so
  // earlier ones are not touched.
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  text += '\n';
}

// "2026-12-25T01:30:00Z" as "2026-12-25 01:30"; another date as it is.
std::string ShownDate(const std::string& date, bool utf8) {
  if (date.size() == 20 && date[10] == 'T' && date[19] == 'Z') {
    return date.substr(0, 10) + " " + date.substr(11, 5);
  }
  // 16 is the width of "2026-12-25 01:30", so both forms fit the same column.
  return FitToColumns(Printable(date, utf8), 16);
}

std::string Seconds(int milliseconds) {
  char text[32];
  // Hundredths are cut, not rounded: 1239 ms is 1239 / 1000 = 1 and 239 / 10 = 23, shown as "1.23
  // s".
  std::snprintf(text, sizeof text, "%d.%02d s", milliseconds / 1000, milliseconds % 1000 / 10);
  return text;
}

void Sessions(const HistoryStats& stats, bool utf8, std::string& text) {
  const int count = static_cast<int>(stats.sessions.size());
  text += "Sessions";
  if (stats.earlier_sessions > 0) {
    text += " (the last " + std::to_string(count) + " of " +
            std::to_string(count + stats.earlier_sessions) + ")";
  }
  text += "\n";
  std::vector<std::string> speeds;
  // Starts at the width of the heading "Speed", as kind_columns does for "Kind", so a heading is
  // never wider than its column.
  int speed_columns = 5;
  for (const HistoryStats::Session& session : stats.sessions) {
    speeds.push_back(FitToColumns(Printable(session.speed, utf8), kSpeedColumns));
    speed_columns = std::max(speed_columns, ColumnsOf(speeds.back()));
  }
  std::vector<std::string> kinds;
  int kind_columns = 4;
  for (const HistoryStats::Session& session : stats.sessions) {
    kinds.push_back(FitToColumns(Printable(session.kind, utf8), 12));
    kind_columns = std::max(kind_columns, ColumnsOf(kinds.back()));
  }
  text += "  " + PadRight("Date", 16) + "  " + PadRight("Kind", kind_columns) + "  Lesson  " +
          PadRight("Speed", speed_columns) + "  Accuracy";
  EndLine(text);
  for (std::size_t i = 0; i < stats.sessions.size(); ++i) {
    const HistoryStats::Session& session = stats.sessions[i];
    // No lesson leaves blanks in place of a 0, and PadLeft still fills the column.
    const std::string lesson = session.lesson > 0 ? std::to_string(session.lesson) : "";
    text += "  " + PadRight(ShownDate(session.date, utf8), 16) + "  " + PadRight(kinds[i], kind_columns) +
            "  " + PadLeft(lesson, 6) + "  " + PadRight(speeds[i], speed_columns) + "  " +
            PadLeft(std::to_string(session.percent) + " %", 8) + "  " +
            Bar(session.percent / 100.0, kPercentBarCells, utf8);
    EndLine(text);
  }
}

void Signs(const HistoryStats& stats, bool utf8, std::string& text) {
  if (stats.signs.empty()) return;
  text += "\nSigns over the last " + std::to_string(stats.sessions_counted) +
          (stats.sessions_counted == 1 ? " session" : " sessions") + ", the least accurate first\n";
  std::vector<std::string> names;
  int name_columns = 4;
  for (const HistoryStats::Sign& sign : stats.signs) {
    names.push_back(FitToColumns(Printable(sign.sign, utf8), 12));
    name_columns = std::max(name_columns, ColumnsOf(names.back()));
  }
  // The heading of the answer times appears when at least one sign has a time; the blank stretch
  // before it stands over the bars.
  const bool timed = std::any_of(stats.signs.begin(), stats.signs.end(),
                                 [](const HistoryStats::Sign& sign) { return sign.median_ms.has_value(); });
  text += "  " + PadRight("Sign", name_columns) + "  Right/sent  Accuracy  " +
          (timed ? PadRight("", kPercentBarCells) + "  Answer (median)" : std::string());
  EndLine(text);
  for (std::size_t i = 0; i < stats.signs.size(); ++i) {
    const HistoryStats::Sign& sign = stats.signs[i];
    std::string line = "  " + PadRight(names[i], name_columns) + "  " +
                       PadLeft(std::to_string(sign.right) + "/" + std::to_string(sign.sent), 10) + "  " +
                       PadLeft(std::to_string(sign.percent) + " %", 8) + "  " +
                       Bar(sign.percent / 100.0, kPercentBarCells, utf8);
    if (sign.median_ms) {
      // Bars differ in length, so the line is first filled up to where a full bar would end. The
      // sum repeats the widths and gaps used above and must change with them: names of 4 columns
      // give 50.
      line = PadRight(line, 2 + name_columns + 2 + 10 + 2 + 8 + 2 + kPercentBarCells) + "  " +
             PadLeft(Seconds(*sign.median_ms), 8);
    }
    text += line;
    EndLine(text);
  }
}

void Lessons(const HistoryStats& stats, bool utf8, std::string& text) {
  if (stats.lessons.empty()) return;
  text += "\nKoch lesson\n";
  for (const HistoryStats::LessonStep& step : stats.lessons) {
    // Lessons above 40 share the full bar, though their number is still printed.
    const int cells = std::min(step.lesson, kLessonBarCells);
    text += "  " + PadRight(ShownDate(step.date, utf8), 16) + "  lesson " + PadLeft(std::to_string(step.lesson), 2) +
            "  " + Bar(static_cast<double>(cells) / kLessonBarCells, kLessonBarCells, utf8);
    EndLine(text);
  }
}

}  // namespace

std::string Bar(double fraction, int width, bool utf8) {
  // Values outside 0 to 1 would otherwise give a negative length or an index outside kEighths.
  fraction = std::clamp(fraction, 0.0, 1.0);
  // Rounded down: only all of it fills the bar.
  if (!utf8) return std::string(static_cast<std::size_t>(std::floor(fraction * width + 1e-9)), '#');
  // U+2588 the full block, U+2589 to U+258F seven eighths down to one.
  static const char* const kEighths[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
  // The tiny addition keeps a product that should be whole, but came out a hair below, from losing
  // a step. For 0.77 of 20 cells, 123.2 becomes 123 eighths: 15 full blocks and a block of three
  // eighths.
  const long eighths = static_cast<long>(std::floor(fraction * width * 8 + 1e-9));
  std::string bar;
  for (long i = 0; i < eighths / 8; ++i) bar += "\u2588";
  // The remainder is 0 to 7, and the entry for 0 is empty, so a whole number of cells adds
  // nothing.
  bar += kEighths[eighths % 8];
  return bar;
}

std::string StatsText(const HistoryStats& stats, bool utf8) {
  std::string text;
  Sessions(stats, utf8, text);
  Signs(stats, utf8, text);
  Lessons(stats, utf8, text);
  return text;
}

}  // namespace morsemid
