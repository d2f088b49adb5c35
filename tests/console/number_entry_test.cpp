/*
 * Tests the number entry at two levels: a table runs ParseNumber on plain strings, and the
 * remaining tests run ReadNumber on a console fed by a scripted terminal. Keystrokes are queued
 * before ReadNumber is called, so the call runs through to its result, or to an exception, without
 * waiting for anyone. Two screens can then be examined: terminal.last_shown() is the picture while
 * the last key was awaited, and entry.screen() is the state after ReadNumber has finished. Cursor
 * and text before Enter have to be checked on the first, because Enter itself moves the cursor and
 * can scroll.
 */
#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/code_page.h"
#include "core/program_end.h"
#include "support/screen_language.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace morsemid {
namespace {

using testing::Stroke;
using testing::Play;

using testing::ScriptedTerminal;

// ---------------------------------------------------------------------------
// Parsing

struct ParseCase {
  std::string_view text;
  ParsedNumber expected;
};

constexpr ParsedNumber Ok(int value) { return {NumberVerdict::kAccepted, value}; }
// Both refusals carry the value 0. The table compares the value as well as the verdict, so a
// refused entry must not hand back a half-read number: "12x" has to give 0, not 12.
constexpr ParsedNumber kRedo{NumberVerdict::kRedo, 0};
constexpr ParsedNumber kOverflow{NumberVerdict::kOverflow, 0};

// Rounding comes before the range check: 32767.5 is a tie, goes to the even 32768 and overflows,
// while -32768.5 goes to the even -32768 and is accepted. Digits far behind the point still count,
// so 2.5000000000000000000001 is no tie and gives 3. An exponent too long for a 32-bit integer
// must still give overflow. Bad characters outrank size: &HFFFFFG is refused as no number although
// its digits are already too many.
TEST(ParseNumberTest, ReadsTheEntryAsTheConsoleDoes) {
  const std::vector<ParseCase> cases = {
      // Plain integers, signs and the blanks around them.
      {"12", Ok(12)},
      {"-3", Ok(-3)},
      {"+7", Ok(7)},
      {"  42  ", Ok(42)},
      {"007", Ok(7)},
      {"-0", Ok(0)},
      {"32767", Ok(32767)},
      {"-32768", Ok(-32768)},
      // Empty or blanks only is zero.
      {"", Ok(0)},
      {"     ", Ok(0)},
      // Fractions and exponents.
      {".5", Ok(0)},
      {"5.", Ok(5)},
      {"1.5E1", Ok(15)},
      {"1.5e1", Ok(15)},
      {"2D2", Ok(200)},
      {"25E-1", Ok(2)},
      {"12E+0", Ok(12)},
      {"1E-400", Ok(0)},
      {"0.000000000000000000000000000000000000001", Ok(0)},
      // Rounding: to the nearest, a tie to the even one.
      {"7.5", Ok(8)},
      {"2.5", Ok(2)},
      {"-2.5", Ok(-2)},
      {"0.5", Ok(0)},
      {"1.5", Ok(2)},
      {"2.4999", Ok(2)},
      {"2.5000000000000000000001", Ok(3)},
      {"-3.7", Ok(-4)},
      {"0.49", Ok(0)},
      {"-32768.5", Ok(-32768)},
      // &H and &O: 16-bit words, the upper half negative.
      {"&H1F", Ok(31)},
      {"&h1f", Ok(31)},
      {"&O17", Ok(15)},
      {"&o777", Ok(511)},
      {"&H7FFF", Ok(32767)},
      {"&H8000", Ok(-32768)},
      {"&HFFFF", Ok(-1)},
      {"&O177777", Ok(-1)},
      {"&H0000000010", Ok(16)},
      {"  &H10  ", Ok(16)},
      // Outside -32768 to 32767.
      {"32768", kOverflow},
      {"-32769", kOverflow},
      {"99999", kOverflow},
      {"32767.5", kOverflow},
      {"1E5", kOverflow},
      {"1E99999999999999", kOverflow},
      {"123456789012345678901234567890", kOverflow},
      {"&H10000", kOverflow},
      {"&HFFFFFFFFFFFFFFFFFFFFF", kOverflow},
      {"&O200000", kOverflow},
      // Not one number.
      {"abc", kRedo},
      {"12x", kRedo},
      {"x12", kRedo},
      {"1 2", kRedo},
      {"- 3", kRedo},
      {"--3", kRedo},
      {"+", kRedo},
      {".", kRedo},
      {"-.", kRedo},
      {"1.2.3", kRedo},
      {"1E", kRedo},
      {"1E+", kRedo},
      {"E5", kRedo},
      {"1,5", kRedo},
      {"&", kRedo},
      {"&H", kRedo},
      {"&HG", kRedo},
      {"&O8", kRedo},
      {"&X10", kRedo},
      {"-&H10", kRedo},
      {"&HFFFFFG", kRedo},
  };
  for (const ParseCase& c : cases) {
    const ParsedNumber got = ParseNumber(c.text);
    // The text is printed in quotes so that the empty case and the cases with blanks can be told
    // apart in a failure message.
    EXPECT_EQ(got.verdict, c.expected.verdict) << '"' << c.text << '"';
    EXPECT_EQ(got.value, c.expected.value) << '"' << c.text << '"';
  }
}

// ---------------------------------------------------------------------------
// Typing

// The number entry, started at a given cursor position.
struct Entry {
  // Must stay declared before the console: members are built in order of declaration, and the
  // console is constructed from this terminal.
  ScriptedTerminal terminal;
  Console console{terminal};

  // Places the cursor first and then queues the strokes. No key is consumed until ReadNumber runs,
  // so a test can still change colours, print text or move the cursor after building an Entry, and
  // can add more keys with terminal.Type.
  Entry(int row, int column, const std::vector<Stroke>& strokes) {
    console.screen().MoveCursor(row, column);
    Play(terminal, strokes);
  }
  Screen& screen() { return console.screen(); }
  // The text of a row from `column` on, `length` characters.
  std::string Text(int row, int column, std::size_t length) {
    // Columns count from 1 and string positions from 0, hence the minus one. The cut is made in
    // bytes of UTF-8, so column and position agree only while the row holds plain ASCII up to the
    // end of the cut.
    return screen().RowUtf8(row).substr(column - 1, length);
  }
};

struct EditCase {
  const char* name;
  std::vector<Stroke> strokes;  // before the final Enter
  int value;
  std::string cells;  // columns 10 to 15 of row 5
  int cursor_column;  // while the last key was awaited
};

// Typing replaces the character under the cursor and does not insert. With "123" from column 10
// the cursor stands in column 13; two steps left bring it to 11, where 9 replaces the 2, giving
// 193 with the cursor in 12. The last case relies on the same rule: the 0 lands on the blank of "1
// 2" and makes 102. An entry emptied with Esc is read as zero.
TEST(ReadNumberTest, EditingKeys) {
  const std::vector<EditCase> cases = {
      {"digits echo at the cursor", {"123"}, 123, "123   ", 13},
      {"typing overwrites", {"123", keys::kLeft, keys::kLeft, "9"}, 193, "193   ", 12},
      {"backspace at the end", {"123\b"}, 12, "12    ", 12},
      {"backspace closes the gap", {"123", keys::kLeft, "\b"}, 13, "13    ", 11},
      {"backspace at the start does nothing", {"12", keys::kHome, "\b"}, 12, "12    ", 10},
      {"delete closes the gap", {"123", keys::kHome, keys::kDelete}, 23, "23    ", 10},
      {"delete at the end does nothing", {"123", keys::kDelete}, 123, "123   ", 13},
      {"left stops at the start", {"12", keys::kHome, keys::kLeft, "7"}, 72, "72    ", 11},
      {"right stops at the end", {"12", keys::kRight, "3"}, 123, "123   ", 13},
      {"home then right", {"123", keys::kHome, keys::kRight, "9"}, 193, "193   ", 12},
      {"end appends", {"123", keys::kHome, keys::kEnd, "4"}, 1234, "1234  ", 14},
      {"esc erases the entry", {"987", "\x1b"}, 0, "      ", 10},
      {"esc then a new entry", {"987", "\x1b", "5"}, 5, "5     ", 11},
      {"keys without a use do nothing",
       {"1", keys::kUp, keys::kPageDown, "\t", "2"},
       12,
       "12    ",
       12},
      {"a blank is typed like a digit", {"1 2", keys::kLeft, keys::kLeft, "0"}, 102, "102   ", 12},
  };
  for (const EditCase& c : cases) {
    // Each case gets a fresh terminal and screen, so nothing left by one case can reach the next.
    Entry entry(5, 10, c.strokes);
    entry.terminal.Type("\r");
    EXPECT_EQ(ReadNumber(entry.console), c.value) << c.name;
    const Screen& before_enter = entry.terminal.last_shown();
    // Position 9 is column 10, where the entry starts. Six cells are more than the longest entry
    // here needs, so a character left behind by Backspace, Delete or Esc would show up.
    EXPECT_EQ(before_enter.RowUtf8(5).substr(9, 6), c.cells) << c.name;
    EXPECT_EQ(before_enter.CursorRow(), 5) << c.name;
    EXPECT_EQ(before_enter.CursorColumn(), c.cursor_column) << c.name;
    // The rows above and below must stay blank, also after Enter has moved the cursor down to row
    // 6.
    EXPECT_EQ(entry.screen().RowUtf8(4), std::string(80, ' ')) << c.name;
    EXPECT_EQ(entry.screen().RowUtf8(6), std::string(80, ' ')) << c.name;
  }
}

TEST(ReadNumberTest, EchoesInTheColoursInForceAndLeavesTheRestOfTheRow) {
  Entry entry(5, 10, {"12\r"});
  entry.screen().SetColours(14, 1);
  // Overrides the position given to the constructor. The label fills columns 1 to 6 and the bar
  // stands in column 11; the entry starts in column 8, so 12 covers columns 8 and 9 and the bar
  // has to survive.
  entry.screen().MoveCursor(5, 1);
  entry.screen().PrintText("Speed:    |");
  entry.screen().MoveCursor(5, 8);
  EXPECT_EQ(ReadNumber(entry.console), 12);
  EXPECT_EQ(entry.screen().RowUtf8(5).substr(0, 11), "Speed: 12 |");
  EXPECT_EQ(entry.screen().At(5, 8), (Cell{'1', 14, 1}));
  EXPECT_EQ(entry.screen().At(5, 9), (Cell{'2', 14, 1}));
}

// The terminal keeps a picture for each key awaited, and the cursor must be visible in those. Once
// the number is returned it must be hidden again.
TEST(ReadNumberTest, ShowsTheCursorOnlyWhileTyping) {
  Entry entry(5, 10, {"1\r"});
  EXPECT_EQ(ReadNumber(entry.console), 1);
  for (const Screen& shown : entry.terminal.shown()) EXPECT_TRUE(shown.CursorShown());
  EXPECT_FALSE(entry.screen().CursorShown());
}

TEST(ReadNumberTest, EnterMovesToColumnOneOfTheNextRow) {
  // Home puts the cursor back on the first digit before Enter. The whole entry still counts,
  // giving 12 and not an empty text cut off at the cursor.
  Entry entry(5, 10, {"12", keys::kHome, "\r"});
  EXPECT_EQ(ReadNumber(entry.console), 12);
  EXPECT_EQ(entry.screen().CursorRow(), 6);
  EXPECT_EQ(entry.screen().CursorColumn(), 1);
}

TEST(ReadNumberTest, EntryWrapsAtColumnEighty) {
  // From column 72: nine characters on row 6, the rest on row 7. Removing
  // the last one of row 6 pulls the first one of row 7 up.
  Entry entry(6, 72, {"000000000123", keys::kLeft, keys::kLeft, keys::kLeft, "\b"});
  entry.terminal.Type("\r");
  EXPECT_EQ(ReadNumber(entry.console), 123);
  const Screen& before_enter = entry.terminal.last_shown();
  EXPECT_EQ(before_enter.RowUtf8(6).substr(71), "000000001");
  EXPECT_EQ(before_enter.RowUtf8(7).substr(0, 5), "23   ");
  // The cursor stands where the removed character was: column 80 of row 6.
  EXPECT_EQ(before_enter.CursorRow(), 6);
  EXPECT_EQ(before_enter.CursorColumn(), 80);
  // Enter counts from the last row of the entry, row 7, and not from the cursor, which is still on
  // row 6. Going by the cursor would leave it on top of the "23".
  EXPECT_EQ(entry.screen().CursorRow(), 8);
  EXPECT_EQ(entry.screen().CursorColumn(), 1);
}

TEST(ReadNumberTest, EntryEndingInColumnEightyLeavesNoEmptyRow) {
  // Nine characters from column 72 end exactly in column 80. The next free cell is already on row
  // 7, so Enter must stop there instead of going on to row 8.
  Entry entry(6, 72, {"000000012\r"});
  EXPECT_EQ(ReadNumber(entry.console), 12);
  EXPECT_EQ(entry.screen().RowUtf8(6).substr(71), "000000012");
  EXPECT_EQ(entry.screen().CursorRow(), 7);
  EXPECT_EQ(entry.screen().CursorColumn(), 1);
}

TEST(ReadNumberTest, StartsOnTheNextRowWhenTheCursorWaitsAtTheEndOfARow) {
  Entry entry(3, 1, {"7\r"});
  // Eighty characters fill row 3 and leave the cursor waiting behind column 80. The entry must
  // take its start from where the next character will really land, row 4, column 1; otherwise it
  // would write over the dashes.
  entry.screen().PrintText(std::string(80, '-'));
  EXPECT_EQ(ReadNumber(entry.console), 7);
  EXPECT_EQ(entry.screen().RowUtf8(3), std::string(80, '-'));
  EXPECT_EQ(entry.screen().At(4, 1).glyph, '7');
  EXPECT_EQ(entry.screen().CursorRow(), 5);
}

TEST(ReadNumberTest, FollowsTheEntryWhenTheScreenScrollsUnderIt) {
  // Eleven characters from row 24, column 75 scroll the screen once: the
  // entry then starts on row 23, and Home must find it there.
  Entry entry(24, 75, {"1.000000005", keys::kHome, "2"});
  entry.terminal.Type("\r");
  EXPECT_EQ(ReadNumber(entry.console), 2);
  const Screen& before_enter = entry.terminal.last_shown();
  EXPECT_EQ(before_enter.ScrollCount(), 1);
  EXPECT_EQ(before_enter.RowUtf8(23).substr(74), "2.0000");
  EXPECT_EQ(before_enter.RowUtf8(24).substr(0, 6), "00005 ");
  EXPECT_EQ(before_enter.CursorRow(), 23);
  EXPECT_EQ(before_enter.CursorColumn(), 76);
  // Enter ends the entry's last row, row 24: one more scroll.
  EXPECT_EQ(entry.screen().ScrollCount(), 2);
  EXPECT_EQ(entry.screen().RowUtf8(22).substr(74), "2.0000");
  EXPECT_EQ(entry.screen().RowUtf8(23).substr(0, 6), "00005 ");
  EXPECT_EQ(entry.screen().CursorRow(), 24);
  EXPECT_EQ(entry.screen().CursorColumn(), 1);
}

TEST(ReadNumberTest, ScrollsWhenTheEntryFillsRowTwentyFour) {
  // The cell after the last character lies on the next row: the screen
  // scrolls so the cursor can stand there.
  Entry entry(24, 79, {"12"});
  entry.terminal.Type("\r");
  EXPECT_EQ(ReadNumber(entry.console), 12);
  const Screen& before_enter = entry.terminal.last_shown();
  EXPECT_EQ(before_enter.RowUtf8(23).substr(78), "12");
  EXPECT_EQ(before_enter.CursorRow(), 24);
  EXPECT_EQ(before_enter.CursorColumn(), 1);
  EXPECT_EQ(entry.screen().CursorRow(), 24);
  // The scroll that made room for the cursor has already provided an empty row, so Enter must not
  // scroll a second time.
  EXPECT_EQ(entry.screen().ScrollCount(), 1);
}

TEST(ReadNumberTest, KeepsToTheRestOfRowTwentyFive) {
  // Row 25 does not scroll and has no row below: the entry stops in
  // column 79, leaving column 80 for the cursor.
  Entry entry(25, 77, {"1234", keys::kLeft, "5"});
  entry.terminal.Type("\r");
  EXPECT_EQ(ReadNumber(entry.console), 125);
  EXPECT_EQ(entry.terminal.beeps(), 1);
  EXPECT_EQ(entry.screen().RowUtf8(25).substr(76), "125 ");
}

TEST(ReadNumberTest, AFullEntryBeepsAtAFurtherCharacterButStillOverwrites) {
  const std::string full(kMaxEntryLength, '0');
  {
    // The digit after the full entry is dropped with a beep. Had it been accepted in place of a
    // zero, the result would be 1 and not 0.
    Entry entry(2, 1, {full, "1\r"});
    EXPECT_EQ(ReadNumber(entry.console), 0);
    EXPECT_EQ(entry.terminal.beeps(), 1);
    // 255 characters from row 2 fill rows 2 to 4 and 15 columns of row 5.
    EXPECT_EQ(entry.screen().RowUtf8(5).substr(0, 16), std::string(15, '0') + " ");
    EXPECT_EQ(entry.screen().CursorRow(), 6);
  }
  {
    // One step left puts the cursor on the last zero, so 5 replaces it and the length stays the
    // same. That is why no beep is expected although the entry is full.
    Entry entry(2, 1, {full, keys::kLeft, "5\r"});
    EXPECT_EQ(ReadNumber(entry.console), 5);
    EXPECT_EQ(entry.terminal.beeps(), 0);
  }
}

TEST(ReadNumberTest, BackspaceAcrossTheWrapClearsTheSecondRow) {
  // Nine characters fill row 6 from column 72 and the 4 falls on row 7. The first Backspace
  // empties row 7, the second crosses back and clears column 80. The entry now ends on row 6, so
  // Enter goes to row 7 and not to row 8.
  Entry entry(6, 72, {"0000001234", "\b\b"});
  entry.terminal.Type("\r");
  EXPECT_EQ(ReadNumber(entry.console), 12);
  EXPECT_EQ(entry.screen().RowUtf8(6).substr(71), "00000012 ");
  EXPECT_EQ(entry.screen().RowUtf8(7), std::string(80, ' '));
  EXPECT_EQ(entry.screen().CursorRow(), 7);
}

TEST(ReadNumberTest, NotANumberIsRedoneTwoRowsBelow) {
  Entry entry(6, 72, {"12x\r", "5\r"});
  // The frame is 80 cells wide but longer in bytes, since each corner takes three in UTF-8. It is
  // converted before printing because the screen holds one code page 437 byte per cell.
  const std::string row_seven = "└" + std::string(78, '-') + "┘";
  entry.screen().MoveCursor(7, 1);
  entry.screen().PrintText(Cp437FromUtf8(row_seven));
  entry.screen().MoveCursor(6, 72);
  entry.screen().SetColours(14, 0);
  EXPECT_EQ(ReadNumber(entry.console), 5);
  EXPECT_EQ(entry.Text(6, 72, 4), "12x ");
  // Enter moves to row 7 and one more line end to row 8, where the message goes. Both only move
  // the cursor, so the frame drawn on row 7 must come through unchanged.
  EXPECT_EQ(entry.screen().RowUtf8(7), row_seven);
  EXPECT_EQ(entry.Text(8, 1, 16), "Redo from start ");
  EXPECT_EQ(entry.screen().At(8, 1).foreground, 14);
  EXPECT_EQ(entry.Text(9, 1, 2), "5 ");
  EXPECT_EQ(entry.screen().CursorRow(), 10);
  EXPECT_EQ(entry.screen().CursorColumn(), 1);
  // The new entry was typed at row 9, column 1.
  const auto& shown = entry.terminal.shown();
  // One picture per key awaited: 1, 2, x, Enter, 5, Enter. Picture 4, counted from 0, is therefore
  // the wait for the 5. The assertion stops the test here if the count differs, because the next
  // lines index into the list.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[4].CursorRow(), 9);
  EXPECT_EQ(shown[4].CursorColumn(), 1);
}

TEST(ReadNumberTest, TooLargeIsOverflowThenRedo) {
  // Overflow adds one line to the answer: the message is on row 8, the redo line on row 9 and the
  // new entry on row 10, one row lower than after a text that is no number.
  Entry entry(6, 72, {"99999\r", "-7\r"});
  EXPECT_EQ(ReadNumber(entry.console), -7);
  EXPECT_EQ(entry.screen().RowUtf8(7), std::string(80, ' '));
  EXPECT_EQ(entry.Text(8, 1, 9), "Overflow ");
  EXPECT_EQ(entry.Text(9, 1, 16), "Redo from start ");
  EXPECT_EQ(entry.Text(10, 1, 3), "-7 ");
  EXPECT_EQ(entry.screen().CursorRow(), 11);
}

TEST(ReadNumberTest, RedoAtTheBottomScrollsAndTheNewEntryFollows) {
  Entry entry(24, 1, {"x\r", "5", keys::kHome, "6\r"});
  EXPECT_EQ(ReadNumber(entry.console), 6);
  // Enter, the line end and the one after "Redo from start" scrolled three
  // times; the Enter of the second entry once more.
  EXPECT_EQ(entry.screen().ScrollCount(), 4);
  // The x was typed on row 24 and four scrolls carry it to row 20. The second entry was typed on
  // row 24 too, after the first three scrolls, so Enter alone moves it to row 23.
  EXPECT_EQ(entry.Text(20, 1, 2), "x ");
  EXPECT_EQ(entry.screen().RowUtf8(21), std::string(80, ' '));
  EXPECT_EQ(entry.Text(22, 1, 16), "Redo from start ");
  EXPECT_EQ(entry.Text(23, 1, 2), "6 ");
}

TEST(ReadNumberTest, CtrlCShowsBreakWaitsForAKeyAndEnds) {
  Entry entry(6, 72, {"12", keys::kBreak, "q"});
  try {
    ReadNumber(entry.console);
    // Reached only if ReadNumber returns normally. Without it, a missing exception would skip the
    // status check unnoticed.
    FAIL() << "ReadNumber returned after Ctrl+C";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitInterrupted);
  }
  // The q must have been used up by the wait after the break, which shows that the program end is
  // not thrown straight away.
  EXPECT_EQ(entry.terminal.keys_left(), 0u);
  const Screen& waiting = entry.terminal.last_shown();
  EXPECT_EQ(waiting.RowUtf8(6).substr(71, 3), "12 ");
  EXPECT_EQ(waiting.RowUtf8(7).substr(0, 8), "*Break* ");
  EXPECT_EQ(waiting.RowUtf8(8), std::string(80, ' '));
  EXPECT_EQ(waiting.RowUtf8(9).substr(0, 32), "Hit any key to return to system ");
  EXPECT_FALSE(waiting.CursorShown());
}

TEST(ReadNumberTest, CtrlCWaitsForTheKeyBeforeEnding) {
  // No key follows the break, so the wait asks an empty script. ScriptExhausted instead of
  // ProgramEnd proves that another key was requested before ending.
  Entry entry(6, 72, {"12", keys::kBreak});
  EXPECT_THROW(ReadNumber(entry.console), testing::ScriptExhausted);
}

// The entry's answers and the break, in each language: they were English
// from the start, and stay as they are.
using NumberEntryInLanguageTest = testing::InLanguage;

TEST_P(NumberEntryInLanguageTest, AnswersAndTheBreakAreTheSameInEveryLanguage) {
  // A lambda, so that the same run can also be passed to testing::Original for comparison. It
  // starts from a new Entry on each call and returns the screen by value, because the terminal
  // that holds the picture is gone once the lambda ends.
  const auto run = [] {
    Entry entry(2, 1, {"abc\r", "99999\r", "12", keys::kBreak, "q"});
    EXPECT_THROW(ReadNumber(entry.console), ProgramEnd);
    return entry.terminal.last_shown();
  };
  const Screen screen = run();
  // The rows follow from the start on row 2: each refused entry leaves a blank row before its
  // answer, and the next entry begins right below it, on row 5 after "abc" and on row 9 after
  // 99999.
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(4)), "Redo from start");
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(7)), "Overflow");
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(8)), "Redo from start");
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(10)), "*Break*");
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(12)), "Hit any key to return to system");
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(run)));
}

// The parameterised test above runs only for the values supplied here, once for each.
INSTANTIATE_TEST_SUITE_P(Languages, NumberEntryInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
