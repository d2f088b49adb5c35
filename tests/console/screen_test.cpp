/*
 * Tests the screen model in memory, with no terminal: text is printed, then cells, rows and cursor
 * are read back. The model has 25 rows of 80 columns, both counted from 1. The tests fix when text
 * wraps, when the cursor waits at the end of a row and when rows scroll, which code placing text
 * by row and column depends on.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

std::string Row(const Screen& screen, int row) { return screen.RowUtf8(row); }

TEST(ScreenTest, StartsBlankInLightGreyOnBlack) {
  Screen screen;
  EXPECT_EQ(screen.At(1, 1), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenTest, WriteUsesCurrentColours) {
  Screen screen;
  screen.SetColours(14, 1);
  screen.PrintText("CQ");
  EXPECT_EQ(Row(screen, 1).substr(0, 3), "CQ ");
  EXPECT_EQ(screen.At(1, 1), (Cell{'C', 14, 1}));
  // The cell after the text keeps its old colours: SetColours affects what is written later, not
  // what is already there.
  EXPECT_EQ(screen.At(1, 3), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.CursorColumn(), 3);
}

TEST(ScreenTest, ForegroundAloneKeepsBackground) {
  Screen screen;
  screen.SetColours(7, 1);
  screen.SetForeground(2);
  EXPECT_EQ(screen.Foreground(), 2);
  EXPECT_EQ(screen.Background(), 1);
}

TEST(ScreenTest, BlinkingForegroundIsTheColourSixteenLower) {
  // The foreground holds blink and colour in one number: 23 = 16 + 7, so it blinks in colour 7.
  const Cell cell{'x', 23, 0};
  EXPECT_TRUE(cell.Blinks());
  EXPECT_EQ(cell.Colour(), 7);
}

TEST(ScreenTest, TextThatDoesNotFitStartsOnTheNextRow) {
  Screen screen;
  screen.MoveCursor(3, 75);
  // The text moves down as a whole and is not split, so row 3 stays blank.
  screen.PrintText("ABCDEFGH");  // 8 characters, 6 columns left
  EXPECT_EQ(Row(screen, 3), std::string(80, ' '));
  EXPECT_EQ(Row(screen, 4).substr(0, 9), "ABCDEFGH ");
}

TEST(ScreenTest, TextLongerThanARowFromColumnOneWraps) {
  Screen screen;
  // From column 1 a move to the next row would gain nothing, so here the text is split: 80
  // characters and then 5.
  screen.PrintText(std::string(85, 'x'));
  EXPECT_EQ(Row(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(Row(screen, 2).substr(0, 6), "xxxxx ");
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 6);
}

TEST(ScreenTest, CursorWaitsAfterColumnEighty) {
  Screen screen;
  screen.MoveCursor(5, 79);
  screen.PrintText("AB");
  // The step to row 6 is put off until another character arrives. Meanwhile the row still reads 5
  // although the column reads 1, so the two together do not tell where the next character goes;
  // CursorWaiting does.
  EXPECT_TRUE(screen.CursorWaiting());
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 1);  // reads 1 while waiting
  screen.PrintText("C");
  EXPECT_EQ(screen.At(6, 1).glyph, 'C');
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(ScreenTest, FullRowThenLineEndLeavesNoEmptyRow) {
  Screen screen;
  // The line end uses up the pending step after column 80 and does not add one, so "b" lands on
  // row 2 and not on row 3.
  screen.PrintText(std::string(80, 'a'), true);
  screen.PrintText("b");
  EXPECT_EQ(screen.At(2, 1).glyph, 'b');
}

TEST(ScreenTest, LineEndFromRow24ScrollsRowsOneTo24) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.PrintText("top");
  screen.MoveCursor(25, 1);
  screen.PrintText("status");
  screen.MoveCursor(24, 1);
  screen.PrintText("last", true);
  // The scroll drops the old row 1 and lifts "last" from row 24 to 23. Row 25 takes no part in it.
  EXPECT_EQ(Row(screen, 1).substr(0, 3), "   ");
  EXPECT_EQ(Row(screen, 23).substr(0, 4), "last");
  EXPECT_EQ(Row(screen, 24), std::string(80, ' '));
  EXPECT_EQ(Row(screen, 25).substr(0, 6), "status");
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.ScrollCount(), 1);
}

TEST(ScreenTest, LineEndFromRow25ScrollsAndLandsOnRow24) {
  Screen screen;
  screen.MoveCursor(2, 1);
  screen.PrintText("second");
  screen.MoveCursor(25, 1);
  screen.PrintText("bottom", true);
  // Rows 1 to 24 move up although the line ended on row 25, which keeps its own text.
  EXPECT_EQ(Row(screen, 1).substr(0, 6), "second");
  EXPECT_EQ(Row(screen, 25).substr(0, 6), "bottom");
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST(ScreenTest, EightyCharactersIntoRow25ScrollNothing) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.PrintText("keep");
  screen.MoveCursor(25, 1);
  // Filling row 25 completely leaves the cursor waiting. If it stepped on at once, the screen
  // would scroll and "keep" would be lost.
  screen.PrintText(std::string(80, ' '));
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(Row(screen, 1).substr(0, 4), "keep");
}

TEST(ScreenTest, PrintIntegerHasSignPlaceAndTrailingBlank) {
  Screen screen;
  screen.PrintInteger(68);
  screen.PrintInteger(-5, true);
  // 68 prints as a blank for the sign, the digits and a blank; -5 puts its minus in the sign
  // place. The flag then ends the line.
  EXPECT_EQ(Row(screen, 1).substr(0, 8), " 68 -5  ");
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(ScreenTest, ClearUsesColoursInForceAndHomesCursor) {
  Screen screen;
  screen.MoveCursor(10, 10);
  screen.SetColours(0, 7);
  screen.Clear();
  // The far corner shows that row 25 is cleared as well.
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0, 7}));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenTest, OutOfRangeIsIllegalFunctionCall) {
  Screen screen;
  // Gives false when nothing is thrown or the message differs; an exception of another type passes
  // through and fails the test. The values tried lie just outside the ranges.
  const auto illegal = [](auto action) {
    try {
      action();
    } catch (const ErrorStop& stop) {
      return stop.message() == "Illegal function call";
    }
    return false;
  };
  EXPECT_TRUE(illegal([&] { screen.MoveCursor(0, 1); }));
  EXPECT_TRUE(illegal([&] { screen.MoveCursor(26, 1); }));
  EXPECT_TRUE(illegal([&] { screen.MoveCursor(1, 81); }));
  EXPECT_TRUE(illegal([&] { screen.SetColours(32, 0); }));
  EXPECT_TRUE(illegal([&] { screen.SetColours(7, 8); }));
  EXPECT_TRUE(illegal([&] { screen.SetForeground(-1); }));
}

TEST(ScreenTest, RowsHoldCodePage437Bytes) {
  Screen screen;
  screen.PrintText(Cp437FromUtf8("┌─┐ è ↑"));
  // The cast is needed where char is signed: 0xDA would otherwise compare as a negative number.
  // The arrow's code, 24, is small enough to do without.
  EXPECT_EQ(static_cast<unsigned char>(screen.At(1, 1).glyph), 0xDA);
  EXPECT_EQ(static_cast<unsigned char>(screen.At(1, 5).glyph), 0x8A);
  EXPECT_EQ(screen.At(1, 7).glyph, 24);
  // RowText has one byte per column, so seven bytes are exactly these seven characters.
  EXPECT_EQ(screen.RowText(1).substr(0, 7), Cp437FromUtf8("┌─┐ è ↑"));
}

}  // namespace
}  // namespace morsemid
