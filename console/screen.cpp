/*
 * Holds the text screen as one array of cells, row after row, with a shared cursor, the colours in
 * force and a scroll count. PrintText decides whether a text must start on a new row, then hands
 * it byte by byte to PutGlyph. Both advance rows through LineEnd, the one place that scrolls.
 * Positions and colours are checked before any member changes, so a rejected call leaves the
 * screen as it was.
 */
#include "console/screen.h"

#include <algorithm>
#include <string>

#include "core/code_page.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

void CheckRange(int value, int low, int high, const char* what) {
  if (value < low || value > high) {
    throw IllegalFunctionCall(std::string("at ") + what + " " + std::to_string(value));
  }
}

}  // namespace

Screen::Screen() { Clear(); }

void Screen::Clear() {
  cells_.fill(Cell{' ', foreground_, background_});
  row_ = 1;
  column_ = 1;
  waiting_ = false;
}

void Screen::SetColours(int foreground, int background) {
  CheckRange(foreground, 0, 31, "foreground colour");
  CheckRange(background, 0, 7, "background colour");
  foreground_ = static_cast<std::uint8_t>(foreground);
  background_ = static_cast<std::uint8_t>(background);
}

void Screen::SetForeground(int foreground) {
  CheckRange(foreground, 0, 31, "foreground colour");
  foreground_ = static_cast<std::uint8_t>(foreground);
}

void Screen::MoveCursor(int row, int column) {
  CheckRange(row, 1, kRows, "row");
  CheckRange(column, 1, kColumns, "column");
  row_ = row;
  column_ = column;
  waiting_ = false;
}

void Screen::PrintText(std::string_view text, bool line_end) {
  // In column 78 the room is 3, so a text of four bytes moves to the next row whole. An empty text
  // never exceeds the room and leaves a waiting cursor waiting.
  const int room = waiting_ ? 0 : kColumns - column_ + 1;
  if (static_cast<int>(text.size()) > room && (waiting_ || column_ != 1)) {
    LineEnd();
  }
  for (const char byte : text) PutGlyph(static_cast<std::uint8_t>(byte));
  if (line_end) LineEnd();
}

void Screen::PrintAt(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  PrintText(text);
}

void Screen::LineEnd() {
  waiting_ = false;
  column_ = 1;
  if (row_ >= kScrollRows) {
    ScrollUp();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void Screen::PrintInteger(long value, bool line_end) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  PrintText((value < 0 ? "-" : " ") + digits + " ", line_end);
}

const Cell& Screen::At(int row, int column) const {
  CheckRange(row, 1, kRows, "row");
  CheckRange(column, 1, kColumns, "column");
  return cells_[(row - 1) * kColumns + (column - 1)];
}

std::string Screen::RowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).glyph));
  }
  return text;
}

std::string Screen::RowUtf8(int row) const { return Utf8FromCp437(RowText(row)); }

void Screen::PutGlyph(std::uint8_t glyph) {
  // The wrap is put off until another glyph comes, so filling column 80 of row 24 does not scroll
  // by itself.
  if (waiting_) LineEnd();
  CellAt(row_, column_) = Cell{glyph, foreground_, background_};
  if (column_ == kColumns) {
    waiting_ = true;
  } else {
    ++column_;
  }
}

void Screen::ScrollUp() {
  const auto first = cells_.begin();
  const auto scroll_end = first + kScrollRows * kColumns;
  // The target lies before the source, so moving forwards is correct although the ranges overlap.
  // Row 25 starts at scroll_end, index 1920, and stays untouched.
  std::move(first + kColumns, scroll_end, first);
  std::fill(scroll_end - kColumns, scroll_end, Cell{' ', foreground_, background_});
  ++scroll_count_;
}

Cell& Screen::CellAt(int row, int column) { return cells_[(row - 1) * kColumns + (column - 1)]; }

}  // namespace morsemid
