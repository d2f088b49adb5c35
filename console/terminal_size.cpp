/*
 * Tells whether the text screen fits the window and words the notice for one that is too small:
 * SizeNotice splits the text at blanks and AddWord fills the lines.
 */
#include "console/terminal_size.h"

#include <algorithm>
#include <sstream>

#include "console/screen.h"

namespace morsemid {
namespace {

std::string NoticeText(TerminalSize size) {
  return "morsemid needs a terminal of at least " + std::to_string(Screen::kColumns) + " x " +
         std::to_string(Screen::kRows) + "; this one is " + std::to_string(size.columns) + " x " +
         std::to_string(size.rows) + ". Enlarge it to go on, or press Esc, q or Ctrl+C to leave.";
}

// Appends `word` to the lines, starting a new line where it does not fit.
void AddWord(const std::string& word, std::size_t width, std::vector<std::string>& lines) {
  std::string_view rest = word;
  // The 1 is the blank: at width 10 "needs" and "a" share a line (5 + 1 + 1), while "morsemid" and
  // "needs" do not (8 + 1 + 5).
  if (!lines.empty() && lines.back().size() + 1 + rest.size() <= width) {
    lines.back() += ' ';
    lines.back() += rest;
    return;
  }
  do {
    lines.emplace_back(rest.substr(0, width));
    rest.remove_prefix(std::min(width, rest.size()));
  } while (!rest.empty());
}

}  // namespace

bool TerminalSize::HoldsScreen() const {
  return columns >= Screen::kColumns && rows >= Screen::kRows;
}

std::vector<std::string> SizeNotice(TerminalSize size) {
  std::vector<std::string> lines;
  // With a width of 0, AddWord would cut nothing off the word and its loop would never end.
  if (size.columns < 1 || size.rows < 1) return lines;
  std::istringstream words(NoticeText(size));
  for (std::string word; words >> word;) {
    AddWord(word, static_cast<std::size_t>(size.columns), lines);
  }
  if (lines.size() > static_cast<std::size_t>(size.rows)) lines.resize(size.rows);
  return lines;
}

}  // namespace morsemid
