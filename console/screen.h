#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morsemid {

/// One character cell of the text screen: a code-page-437 byte and its
/// colours. Foreground 0 to 15 is the colour, 16 to 31 the colour 16 lower,
/// blinking; background 0 to 7.
struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  bool Blinks() const { return foreground >= 16; }
  std::uint8_t Colour() const { return foreground & 15; }
  bool operator==(const Cell&) const = default;
};

/// The PC's 80 x 25 colour text screen as a value: cells, the colours in
/// force and the cursor, with the console's writing rules. Rows and columns
/// count from 1. Rows 1 to 24 scroll; row 25 is reached only by MoveCursor.
///
/// Writing: a text that does not fit into the rest of the row starts on the
/// next row, unless the cursor is in column 1. After a character in column
/// 80 the cursor waits at the end of the row; the next character moves it to
/// column 1 of the next row. A line end moves to column 1 of the next row;
/// from row 24 or 25 it scrolls rows 1 to 24 up and leaves the cursor in row
/// 24. Rows, columns or colours out of range are "Illegal function call".
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;

  Screen();

  /// Blanks every row in the colours in force; cursor to 1, 1.
  void Clear();
  /// Foreground 0 to 31 on background 0 to 7.
  void SetColours(int foreground, int background);
  /// SetColours with the foreground alone; the background stays.
  void SetForeground(int foreground);
  /// Row 1 to 25, column 1 to 80.
  void MoveCursor(int row, int column);
  /// Code-page-437 bytes from the cursor on, then a line end if
  /// asked for.
  void PrintText(std::string_view text, bool line_end = false);
  /// Writes `text` at row, column: MoveCursor, then PrintText.
  void PrintAt(int row, int column, std::string_view text);
  /// A line end alone.
  void LineEnd();
  /// A blank (or "-"), the decimal digits and one blank.
  void PrintInteger(long value, bool line_end = false);

  int CursorRow() const { return row_; }
  /// 1 to 80; 1 while the cursor waits at the end of a row.
  int CursorColumn() const { return waiting_ ? 1 : column_; }
  /// True after a character in column 80, until the next write or move.
  bool CursorWaiting() const { return waiting_; }
  /// Whether the terminal shows the cursor (only while a number is typed).
  bool CursorShown() const { return cursor_shown_; }
  void ShowCursor(bool shown) { cursor_shown_ = shown; }

  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  /// The cell at row, column (both from 1); out of range is an error stop.
  const Cell& At(int row, int column) const;
  /// The 80 code-page-437 bytes of a row.
  std::string RowText(int row) const;
  /// A row as UTF-8, every byte as its glyph: for tests and diagnostics.
  std::string RowUtf8(int row) const;

  /// How many times rows 1 to 24 have scrolled: lets an editor that redraws
  /// its text in place follow its start when the screen scrolls under it.
  long ScrollCount() const { return scroll_count_; }

 private:
  void PutGlyph(std::uint8_t glyph);
  void ScrollUp();
  Cell& CellAt(int row, int column);

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  bool waiting_ = false;
  bool cursor_shown_ = false;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  long scroll_count_ = 0;
};

}  // namespace morsemid
