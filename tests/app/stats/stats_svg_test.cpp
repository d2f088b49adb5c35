/*
 * Tests the SVG image made from history statistics by searching its text, without an XML parser.
 * Group cuts out one chart by its id and Count counts a fragment in it, so a bar or label in
 * another chart cannot satisfy an expectation.
 */
#include "app/stats/stats_svg.h"

#include <gtest/gtest.h>

#include <string>

namespace morsemid {
namespace {

// The search resumes one character after each hit, so overlapping hits count too.
int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The part of the image of one chart.
std::string Group(const std::string& svg, const std::string& id) {
  // The part runs up to the first closing tag, so it holds a whole chart only while charts contain
  // no groups of their own. A missing chart gives an empty string, in which every count is 0.
  const std::size_t start = svg.find("<g id=\"" + id + "\">");
  if (start == std::string::npos) return "";
  return svg.substr(start, svg.find("</g>", start) - start);
}

// Covers both ends of the scale, 100 and 0 percent, a sign whose brackets need escaping, and one
// sign with an answer time and one without.
HistoryStats Fixture() {
  HistoryStats stats;
  stats.sessions = {{"2026-12-21T10:00:00Z", "copy", 3, "20 WPM", 92},
                    {"2026-12-22T10:00:00Z", "copy", 3, "20 WPM", 100},
                    {"2026-12-23T10:00:00Z", "drill", 0, "20 WPM to 22 WPM", 0}};
  stats.sessions_counted = 3;
  stats.signs = {{"<AR>", 4, 2, 50, 650}, {"K", 10, 10, 100, std::nullopt}};
  stats.lessons = {{"2026-12-20T09:00:00Z", 2}, {"2026-12-21T10:00:00Z", 4}};
  return stats;
}

TEST(StatsSvgTest, OneBarPerSessionAndPerSignLabelledWithTheAccuracy) {
  const std::string svg = StatsSvg(Fixture());
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  const std::string sessions = Group(svg, "sessions");
  EXPECT_EQ(Count(sessions, "<rect class=\"bar\""), 3);
  // The leading > keeps the label for 0 % from being found inside 100 %.
  for (const char* label : {">92 %<", ">100 %<", ">0 %<", ">12-21<", ">12-23<"}) {
    EXPECT_EQ(Count(sessions, label), 1) << label;
  }
  // The bars' heights follow the accuracy: 100 % is the chart's height, 0
  // none.
  EXPECT_EQ(Count(sessions, "height=\"150\""), 1);
  EXPECT_EQ(Count(sessions, "height=\"0\""), 1);
  // 92 percent of the full height of 150 is 138.
  EXPECT_EQ(Count(sessions, "height=\"138\""), 1);  // 92 %
  const std::string signs = Group(svg, "signs");
  EXPECT_EQ(Count(signs, "<rect class=\"bar\""), 2);
  EXPECT_EQ(Count(signs, ">50 %<"), 1);
  EXPECT_EQ(Count(signs, ">&lt;AR&gt;<"), 1) << signs;
  EXPECT_EQ(Count(signs, "answered in 650 ms (median)"), 1);
  const std::string lessons = Group(svg, "lessons");
  EXPECT_EQ(Count(lessons, "<rect class=\"bar\""), 2);
  EXPECT_EQ(Count(lessons, "height=\"150\""), 1);  // the highest lesson
  // Lessons are scaled to the highest one: lesson 2 of 4 gets half of 150.
  EXPECT_EQ(Count(lessons, "height=\"75\""), 1);
}

TEST(StatsSvgTest, ChartsWithoutBarsAreLeftOut) {
  HistoryStats stats = Fixture();
  stats.signs.clear();
  stats.lessons.clear();
  const std::string svg = StatsSvg(stats);
  EXPECT_NE(svg.find("<g id=\"sessions\">"), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"signs\">"), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"lessons\">"), std::string::npos);
}

TEST(StatsSvgTest, TheHistorysTextIsEscapedForXml) {
  HistoryStats stats;
  // Mixes markup characters with control bytes and a byte that is not valid UTF-8.
  stats.sessions = {{"2026\x01-12", "a&b\"c'", 0, "<script>\x1b[1m\xff", 50}};
  const std::string svg = StatsSvg(stats);
  for (const char* raw : {"<script>", "\x01", "\x1b", "\xff", "a&b"}) {
    EXPECT_EQ(svg.find(raw), std::string::npos) << raw;
  }
  EXPECT_NE(svg.find("a&amp;b&quot;c&apos;"), std::string::npos) << svg;
  // Markup becomes entities, while the escape byte and 0xff are spelled out as visible text.
  EXPECT_NE(svg.find("&lt;script&gt;\\e[1m\\xff"), std::string::npos) << svg;
}

}  // namespace
}  // namespace morsemid
