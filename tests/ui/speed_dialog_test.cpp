/*
 * Plays scripts of keys into the speed dialog and checks both the choice it returns and the
 * screens it showed. A Dialog queues its strokes on a ScriptedTerminal, ReadSpeed reads them
 * through the Console, and the terminal keeps the screen that stood before each key, so screen n
 * is what the user sees after n keys. The flow under test is a loop: choose the unit in the box,
 * type a number, then return, ask again for the number or go back to the unit. The language tests
 * replay scripts and compare the layouts screen by screen.
 */
#include "ui/speed_dialog.h"

#include <gtest/gtest.h>

#include <array>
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

using testing::Columns;
using testing::Stroke;

// The limits the program hands the dialog.
constexpr SpeedLimits kLimits{{2, 20}, {10, 100}};

using testing::ScriptedTerminal;

// The box of the unit choice, 73 cells wide, for columns 5 to 77; string n is screen row n + 1.
// The field on the right, columns 60 to 76, holds the two units on rows 3 and 4, and the number is
// typed on row 6.
constexpr std::array<std::string_view, 7> kBox = {
    "┌─────────────────────────────────────────────────────┬─────────────────┐",
    "│ Il file scelto verrà memorizzato in formato MIDI    │                 │",
    "│ E' possibile indicare la velocità di riproduzione   │ Caratteri p.m.  │",
    "│ in Caratteri per minuto o in Word per minuto        │ Word per min.   │",
    "├─────────────────────────────────────────────────────┴─────────────────┤",
    "│                               Velocità desiderata:                    │",
    "└───────────────────────────────────────────────────────────────────────┘",
};

// The dialog on a console that plays a script of keys.
struct Dialog {
  // Declared before the console, which is built from it: members are made in this order and
  // destroyed in the reverse one.
  ScriptedTerminal terminal;
  Console console{terminal};

  // The whole script is queued before the dialog starts. Text counts character by character, so
  // "50\r" is three keys and adds three screens, while a Key is one.
  explicit Dialog(const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
      if (const auto* text = std::get_if<std::string_view>(&stroke)) {
        terminal.Type(*text);
      } else {
        terminal.Press(std::get<Key>(stroke));
      }
    }
  }
  // An index past the last screen throws instead of reading beyond the list, so a dialog that ends
  // early fails the test.
  const Screen& shown(std::size_t index) const { return terminal.shown().at(index); }
};

bool ColoursAre(const Screen& screen, int row, int first, int last, int fg, int bg) {
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.At(row, column);
    if (cell.foreground != fg || cell.background != bg) return false;
  }
  return true;
}

// The row of the highlighted unit (3 or 4), or 0 when the choice does not
// show exactly one highlight with the other entry plain.
int HighlightedRow(const Screen& screen) {
  // The highlight is black on light grey, the other entry the reverse, and 7 - row swaps 3 and 4.
  // Both entries are checked, so two highlights or none give 0, which matches no expected row.
  for (const int row : {3, 4}) {
    const int other = 7 - row;
    if (ColoursAre(screen, row, 60, 76, 0, 7) && ColoursAre(screen, other, 60, 76, 7, 0)) {
      return row;
    }
  }
  return 0;
}

// Whether rows 1 to 7 show the box from column 5, both units in place.
bool ShowsBox(const Screen& screen) {
  for (int row = 1; row <= 7; ++row) {
    if (Columns(screen, row, 5, 77) != kBox[row - 1]) return false;
  }
  return true;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

TEST(SpeedDialogTest, BoxIsDrawnOverTheScreenWithoutClearingIt) {
  Dialog dialog({"\r", "50\r"});
  Screen& screen = dialog.console.screen();
  // Fills the screen with a mark that would be lost if the dialog cleared it. Row 25 gets 79,
  // which leaves the last cell of the screen unprinted.
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.PrintText(std::string(row == 25 ? 79 : 80, '#'));
  }
  ReadSpeed(dialog.console, kLimits);
  const Screen& first = dialog.shown(0);
  EXPECT_TRUE(ShowsBox(first));
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(Columns(first, row, 1, 4), "####") << "row " << row;
    EXPECT_EQ(Columns(first, row, 78, 80), "###") << "row " << row;
    EXPECT_TRUE(ColoursAre(first, row, 5, 59, 7, 0)) << "row " << row;
  }
  EXPECT_EQ(Columns(first, 8, 1, 80), std::string(80, '#'));
  EXPECT_EQ(HighlightedRow(first), 3);
  EXPECT_FALSE(first.CursorShown());
}

// The box's first line names the format the file is written in, padded
// with blanks to the field's edge; with MIDI it is the box as ever.
TEST(SpeedDialogTest, TheFirstLineNamesTheFormat) {
  for (const auto& [format, line] :
       {std::pair{"MIDI", "│ Il file scelto verrà memorizzato in formato MIDI    │"},
        std::pair{"MP3", "│ Il file scelto verrà memorizzato in formato MP3     │"},
        std::pair{"FLAC", "│ Il file scelto verrà memorizzato in formato FLAC    │"},
        std::pair{"OPUS", "│ Il file scelto verrà memorizzato in formato OPUS    │"},
        std::pair{"WAV", "│ Il file scelto verrà memorizzato in formato WAV     │"},
        // No format: the file is only played, and saved nowhere.
        std::pair{"", "│ Il file scelto verrà riprodotto                     │"}}) {
    SCOPED_TRACE(format);
    Dialog dialog({"\r", "50\r"});
    ReadSpeed(dialog.console, kLimits, format);
    const Screen& first = dialog.shown(0);
    // The format line ends at the divider in column 59; 17 blanks and the right border complete
    // the row to column 77.
    EXPECT_EQ(Columns(first, 2, 5, 77), std::string(line) + "                 │");
    for (int row = 1; row <= 7; ++row) {
      if (row != 2) {
        EXPECT_EQ(Columns(first, row, 5, 77), kBox[row - 1]) << "row " << row;
      }
    }
    EXPECT_TRUE(ColoursAre(first, 2, 5, 59, 7, 0));
  }
}

// One highlight more than there are keys before Enter is listed, as the first is the one before
// any key. A text such as "+-" is one stroke but two keys, hence its three rows.
struct ChoiceCase {
  const char* name;
  std::vector<Stroke> script;   // before Enter
  std::vector<int> highlights;  // the highlighted row on each screen shown
  SpeedUnit unit;
};

TEST(SpeedDialogTest, KeysMoveTheHighlight) {
  // The keypad sends the digit as its character together with the scan code of the arrow, and the
  // dialog must go by the scan code.
  const Key keypad_8{'8', scan::kUp};
  const Key keypad_2{'2', scan::kDown};
  // With two entries that wrap, Up and Down lead to the same place, so the result hangs on the
  // number of moves: an odd one ends on row 4, WPM, an even one on row 3, CPM.
  const std::vector<ChoiceCase> cases = {
      {"Characters per minute first", {}, {3}, SpeedUnit::kCpm},
      {"Up wraps to the second", {keys::kUp}, {3, 4}, SpeedUnit::kWpm},
      {"Down", {keys::kDown}, {3, 4}, SpeedUnit::kWpm},
      {"Down from the second wraps", {keys::kDown, keys::kDown}, {3, 4, 3}, SpeedUnit::kCpm},
      {"Up from the second", {keys::kUp, keys::kUp}, {3, 4, 3}, SpeedUnit::kCpm},
      {"plus is Down", {"+"}, {3, 4}, SpeedUnit::kWpm},
      {"minus is Up", {"-"}, {3, 4}, SpeedUnit::kWpm},
      {"plus then minus", {"+-"}, {3, 4, 3}, SpeedUnit::kCpm},
      {"a letter keeps the highlight", {"a"}, {3, 3}, SpeedUnit::kCpm},
      {"letters between moves", {"a", keys::kDown, "z"}, {3, 3, 4, 4}, SpeedUnit::kWpm},
      {"other keys do nothing",
       {keys::kLeft, keys::kPageDown, "\t"},
       {3, 3, 3, 3},
       SpeedUnit::kCpm},
      {"keypad 8 moves up", {keypad_8}, {3, 4}, SpeedUnit::kWpm},
      {"keypad 2 moves down", {keypad_2}, {3, 4}, SpeedUnit::kWpm},
      {"the scan code decides over the digit", {keys::kDown, keypad_8}, {3, 4, 3}, SpeedUnit::kCpm},
      {"the scan code decides over the digit (2)",
       {keys::kUp, keypad_2},
       {3, 4, 3},
       SpeedUnit::kCpm},
  };
  for (const ChoiceCase& c : cases) {
    std::vector<Stroke> script = c.script;
    script.push_back("\r10\r");  // 10 is a speed in either unit
    Dialog dialog(script);
    EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{c.unit, 10})) << c.name;
    ASSERT_GE(dialog.terminal.shown().size(), c.highlights.size()) << c.name;
    for (std::size_t i = 0; i < c.highlights.size(); ++i) {
      EXPECT_TRUE(ShowsBox(dialog.shown(i))) << c.name << ", screen " << i;
      EXPECT_EQ(HighlightedRow(dialog.shown(i)), c.highlights[i]) << c.name << ", screen " << i;
    }
    EXPECT_EQ(dialog.terminal.keys_left(), 0u) << c.name;
  }
}

TEST(SpeedDialogTest, WordsPerMinuteEntryLine) {
  Dialog dialog({keys::kDown, "\r", "12\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kWpm, 12}));
  // Screen 2 follows Down and Enter, so the line is drawn and no digit is typed yet; screen 4
  // below follows the 1 and the 2 as well.
  const Screen& empty_entry = dialog.shown(2);
  EXPECT_EQ(Columns(empty_entry, 6, 58, 61), " WPM");
  EXPECT_EQ(Columns(empty_entry, 6, 62, 71), " ( 2÷20 ) ");
  EXPECT_TRUE(ColoursAre(empty_entry, 6, 58, 61, 15, 0));
  EXPECT_TRUE(ColoursAre(empty_entry, 6, 62, 71, 11, 0));
  EXPECT_EQ(empty_entry.CursorRow(), 6);
  EXPECT_EQ(empty_entry.CursorColumn(), 72);
  EXPECT_TRUE(empty_entry.CursorShown());
  EXPECT_EQ(Columns(empty_entry, 6, 5, 57),
            "│                               Velocità desiderata: ");
  const Screen& typed = dialog.shown(4);
  EXPECT_EQ(Columns(typed, 6, 72, 77), "12   │");
  EXPECT_TRUE(ColoursAre(typed, 6, 72, 73, 14, 0));
}

TEST(SpeedDialogTest, CharactersPerMinuteEntryLine) {
  Dialog dialog({"\r", "100\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kCpm, 100}));
  const Screen& empty_entry = dialog.shown(1);
  EXPECT_EQ(Columns(empty_entry, 6, 58, 61), " CPM");
  // The hint is two cells longer than for WPM, so the number starts at column 74 and three digits
  // reach exactly to the border.
  EXPECT_EQ(Columns(empty_entry, 6, 62, 73), " ( 10÷100 ) ");
  EXPECT_TRUE(ColoursAre(empty_entry, 6, 58, 61, 15, 0));
  EXPECT_TRUE(ColoursAre(empty_entry, 6, 62, 73, 11, 0));
  EXPECT_EQ(empty_entry.CursorColumn(), 74);
  const Screen& typed = dialog.shown(4);
  EXPECT_EQ(Columns(typed, 6, 74, 77), "100│");
  EXPECT_TRUE(ColoursAre(typed, 6, 74, 76, 14, 0));
}

TEST(SpeedDialogTest, EndsBelowTheEntryInLightGreyOnBlack) {
  Dialog dialog({keys::kDown, "\r", "20\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kWpm, 20}));
  const Screen& screen = dialog.console.screen();
  // Row 7 is the bottom row of the box; at column 1 the cursor stands to the left of it, and the
  // box is still whole when the dialog returns.
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_EQ(Columns(screen, 7, 5, 77), kBox[6]);
  EXPECT_EQ(Columns(screen, 6, 58, 77), " WPM ( 2÷20 ) 20   │");
}

struct SpeedCase {
  const char* name;
  std::vector<Stroke> script;
  SpeedChoice expected;
};

TEST(SpeedDialogTest, AcceptsOnlySpeedsWithinTheUnitsRange) {
  // The number is rounded before its range is checked, halves to the even neighbour: 20.5 becomes
  // 20 and 1.5 becomes 2, and both are taken, while 1.4 becomes 1 and is too low. Nothing typed,
  // or only blanks, also counts as too low. After a number below the range the script needs
  // another Enter for the unit; after one above it the next number follows at once.
  const std::vector<SpeedCase> cases = {
      {"WPM 2", {keys::kUp, "\r2\r"}, {SpeedUnit::kWpm, 2}},
      {"WPM 20", {keys::kUp, "\r20\r"}, {SpeedUnit::kWpm, 20}},
      {"WPM 7.5 rounds up", {keys::kUp, "\r7.5\r"}, {SpeedUnit::kWpm, 8}},
      {"WPM 2.5 rounds to even", {keys::kUp, "\r2.5\r"}, {SpeedUnit::kWpm, 2}},
      {"WPM in hexadecimal", {keys::kUp, "\r&HC\r"}, {SpeedUnit::kWpm, 12}},
      {"CPM 10", {"\r10\r"}, {SpeedUnit::kCpm, 10}},
      {"CPM 100", {"\r100\r"}, {SpeedUnit::kCpm, 100}},
      // Below the range: back to the unit choice, Characters per minute
      // highlighted again, so Enter there takes CPM.
      {"WPM 1", {keys::kUp, "\r1\r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"WPM 0", {keys::kUp, "\r0\r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"WPM empty", {keys::kUp, "\r\r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"WPM blanks", {keys::kUp, "\r   \r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"WPM -3", {keys::kUp, "\r-3\r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"WPM 1.5 rounds to 2", {keys::kUp, "\r1.5\r"}, {SpeedUnit::kWpm, 2}},
      {"WPM 1.4 rounds to 1", {keys::kUp, "\r1.4\r", "\r50\r"}, {SpeedUnit::kCpm, 50}},
      {"CPM 9", {"\r9\r", keys::kUp, "\r9\r"}, {SpeedUnit::kWpm, 9}},
      // Above the range: the limits, and a new entry in the same unit.
      {"WPM 21", {keys::kUp, "\r21\r", "20\r"}, {SpeedUnit::kWpm, 20}},
      {"WPM 20.5 rounds to even", {keys::kUp, "\r20.5\r"}, {SpeedUnit::kWpm, 20}},
      {"CPM 101", {"\r101\r", "99\r"}, {SpeedUnit::kCpm, 99}},
      {"CPM 101 then 20 taken as CPM", {"\r101\r", "20\r"}, {SpeedUnit::kCpm, 20}},
      // Esc in the entry erases it; the dialog goes on.
      {"Esc in the entry", {keys::kUp, "\r25\x1b", "12\r"}, {SpeedUnit::kWpm, 12}},
  };
  for (const SpeedCase& c : cases) {
    Dialog dialog(c.script);
    EXPECT_EQ(ReadSpeed(dialog.console, kLimits), c.expected) << c.name;
    EXPECT_EQ(dialog.terminal.keys_left(), 0u) << c.name;
    EXPECT_EQ(dialog.console.screen().Foreground(), 7) << c.name;
    EXPECT_EQ(dialog.console.screen().CursorColumn(), 1) << c.name;
  }
}

TEST(SpeedDialogTest, BelowTheRangeRedrawsTheChoiceOverTheEntry) {
  Dialog dialog({keys::kDown, "\r", "1\r", "\r50\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kCpm, 50}));
  const Screen& again = dialog.shown(4);  // Down, Enter, "1", Enter, then this
  EXPECT_TRUE(ShowsBox(again));
  // The unit is not remembered: WPM was chosen, yet the box comes back with row 3 highlighted. Its
  // row 6 has to wipe out the unit, the hint and the number typed.
  EXPECT_EQ(HighlightedRow(again), 3);
  EXPECT_EQ(Columns(again, 6, 78, 80), "   ");
}

TEST(SpeedDialogTest, AboveTheRangeShowsTheLimitsAloneAndAsksAgain) {
  struct Case {
    std::vector<Stroke> script;
    std::string message;
    std::string entry;
    int typed_column;
    SpeedChoice expected;
  };
  const std::vector<Case> cases = {
      {{keys::kDown, "\r21\r", "12\r"},
       "Velocità da 2 a 20 WPM",
       " WPM ( 2÷20 ) ",
       72,
       {SpeedUnit::kWpm, 12}},
      {{"\r101\r", "12\r"},
       "Velocità da 10 a 100 CPM",
       " CPM ( 10÷100 ) ",
       74,
       {SpeedUnit::kCpm, 12}},
  };
  for (const Case& c : cases) {
    Dialog dialog(c.script);
    EXPECT_EQ(ReadSpeed(dialog.console, kLimits), c.expected) << c.message;
    // The screen that waits for the first key of the second entry.
    const std::size_t second_entry = dialog.terminal.shown().size() - 3;
    const Screen& screen = dialog.shown(second_entry);
    // Counted in code page 437, where à is one byte and so one cell; in UTF-8 it is two, and the
    // padding would come out one blank short.
    const std::size_t message_length = Cp437FromUtf8(c.message).size();
    EXPECT_EQ(Columns(screen, 1, 1, 80), c.message + Blanks(80 - message_length));
    EXPECT_TRUE(ColoursAre(screen, 1, 1, 80, 7, 0));
    // Neither the box nor the label before the number is drawn again, just the unit and the hint.
    EXPECT_EQ(Columns(screen, 6, 1, 57), Blanks(57));
    EXPECT_EQ(Columns(screen, 6, 58, c.typed_column - 1), c.entry);
    EXPECT_EQ(screen.CursorRow(), 6);
    EXPECT_EQ(screen.CursorColumn(), c.typed_column);
    for (const int row : {2, 3, 4, 5, 7, 8, 25}) {
      EXPECT_EQ(Columns(screen, row, 1, 80), Blanks(80)) << c.message << ", row " << row;
    }
    EXPECT_EQ(dialog.console.screen().CursorRow(), 7);
  }
}

TEST(SpeedDialogTest, BoxComesBackOverTheMessageKeepingItsFirstFourCharacters) {
  Dialog dialog({keys::kDown, "\r25\r", "1\r", "\r50\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kCpm, 50}));
  // Down, Enter, "2", "5", Enter, "1", Enter: the eighth screen is the box.
  const Screen& screen = dialog.shown(7);
  EXPECT_TRUE(ShowsBox(screen));
  EXPECT_EQ(HighlightedRow(screen), 3);
  // The box starts at column 5, so on row 1 it overwrites the message from its fifth letter on.
  EXPECT_EQ(Columns(screen, 1, 1, 4), "Velo");
}

TEST(SpeedDialogTest, NotANumberIsRedoneBelowTheBox) {
  for (const std::string_view typed : {"abc\r", "12x\r"}) {
    Dialog dialog({keys::kDown, "\r", typed, "12\r"});
    EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kWpm, 12})) << typed;
    const Screen& screen = dialog.console.screen();
    EXPECT_EQ(Columns(screen, 7, 5, 77), kBox[6]) << typed;
    EXPECT_EQ(Columns(screen, 8, 1, 16), "Redo from start ") << typed;
    // The new entry at column 1 of row 9, without the unit or the hint.
    EXPECT_EQ(Columns(screen, 9, 1, 3), "12 ") << typed;
    EXPECT_TRUE(ColoursAre(screen, 9, 1, 2, 14, 0)) << typed;
    // The answer lands on row 8, under the box, and the new entry on row 9; its Enter takes the
    // cursor to row 10.
    EXPECT_EQ(screen.CursorRow(), 10) << typed;
    EXPECT_EQ(screen.CursorColumn(), 1) << typed;
  }
}

TEST(SpeedDialogTest, TooLargeForAnIntegerIsOverflowThenRedo) {
  Dialog dialog({keys::kDown, "\r", "99999\r", "12\r"});
  EXPECT_EQ(ReadSpeed(dialog.console, kLimits), (SpeedChoice{SpeedUnit::kWpm, 12}));
  const Screen& screen = dialog.console.screen();
  // 99999 is not answered with the limits, as 21 is: the number fails before its range matters.
  // Overflow takes a row of its own, so the entry and the cursor end one row lower than after a
  // text that is not a number.
  EXPECT_EQ(Columns(screen, 8, 1, 9), "Overflow ");
  EXPECT_EQ(Columns(screen, 9, 1, 16), "Redo from start ");
  EXPECT_EQ(Columns(screen, 10, 1, 3), "12 ");
  EXPECT_EQ(screen.CursorRow(), 11);
}

TEST(SpeedDialogTest, EscClearsTheScreenAndEndsNormally) {
  for (const std::vector<Stroke>& script :
       {std::vector<Stroke>{"\x1b"}, std::vector<Stroke>{keys::kDown, "a\x1b"}}) {
    Dialog dialog(script);
    dialog.console.screen().PrintText("left over");
    try {
      // Esc in the unit choice leaves ReadSpeed by an exception, so here an ordinary return is the
      // failure.
      ReadSpeed(dialog.console, kLimits);
      FAIL() << "ReadSpeed returned after Esc";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, kExitNormal);
    }
    const Screen& screen = dialog.console.screen();
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(Columns(screen, row, 1, 80), Blanks(80)) << "row " << row;
      EXPECT_TRUE(ColoursAre(screen, row, 1, 80, 7, 0)) << "row " << row;
    }
    EXPECT_EQ(dialog.terminal.keys_left(), 0u);
  }
}

TEST(SpeedDialogTest, CtrlCInTheUnitChoiceEndsAsInterrupted) {
  Dialog dialog({keys::kDown, keys::kBreak});
  try {
    ReadSpeed(dialog.console, kLimits);
    FAIL() << "ReadSpeed returned after Ctrl+C";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitInterrupted);
  }
}

// The speed dialog in each language: the box, the entry line and the
// messages, each screen with the layout of the original.
using SpeedDialogInLanguageTest = testing::InLanguage;

// Every screen the dialog shows for `script`, and the last one.
std::vector<Screen> ScreensOf(const std::vector<Stroke>& script) {
  Dialog dialog(script);
  ReadSpeed(dialog.console, kLimits);
  std::vector<Screen> screens = dialog.terminal.shown();
  // The recorded screens each stand before a key; the effect of the last Enter shows only on the
  // console's own screen, so that one is added at the end.
  screens.push_back(dialog.console.screen());
  return screens;
}

void ExpectLayoutOfTheOriginal(const std::vector<Stroke>& script) {
  const std::vector<Screen> screens = ScreensOf(script);
  const std::vector<Screen> original = testing::Original([&script] { return ScreensOf(script); });
  ASSERT_EQ(screens.size(), original.size());
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_TRUE(testing::SameLayout(screens[i], original[i])) << "screen " << i;
  }
}

TEST_P(SpeedDialogInLanguageTest, BoxAndEntryLineTakeTheCellsOfTheOriginals) {
  // The English box keeps the cells of the Italian one, with blanks filling each field to its
  // width. "Desired speed:" is six cells shorter than "Velocità desiderata:", so it has 37 blanks
  // before it instead of 31, and both end in column 56.
  const std::array<std::string, 7> english = {
      std::string(kBox[0]),
      "│ The chosen file will be saved in MIDI format" + Blanks(8) + "│" + Blanks(17) + "│",
      "│ The playing speed can be given" + Blanks(22) + "│ Characters p.m. │",
      "│ in characters per minute or in words per minute" + Blanks(5) + "│ Words per min.  │",
      std::string(kBox[4]),
      "│" + Blanks(37) + "Desired speed:" + Blanks(20) + "│",
      std::string(kBox[6]),
  };
  const std::vector<Stroke> script = {keys::kDown, "\r", "12\r"};
  const std::vector<Screen> screens = ScreensOf(script);
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(Columns(screens.at(0), row, 5, 77),
              Expected(std::string(kBox[row - 1]), english[row - 1]))
        << "row " << row;
  }
  // Waiting for the first digit: the unit and the accepted speeds.
  EXPECT_EQ(Columns(screens.at(2), 6, 58, 71), Expected(" WPM ( 2÷20 ) ", " WPM ( 2-20 ) "));
  EXPECT_EQ(screens.at(2).CursorColumn(), 72);
  ExpectLayoutOfTheOriginal(script);
}

TEST_P(SpeedDialogInLanguageTest, MessagesTakeTheCellsOfTheOriginals) {
  const struct {
    std::vector<Stroke> script;
    const char* italian;
    const char* english;
    const char* entry_italian;
    const char* entry_english;
  } cases[] = {
      {{keys::kDown, "\r21\r", "abc\r", "99999\r", "12\r"},
       "Velocità da 2 a 20 WPM",
       "Speed from 2 to 20 WPM",
       " WPM ( 2÷20 ) ",
       " WPM ( 2-20 ) "},
      {{"\r101\r", "abc\r", "99999\r", "12\r"},
       "Velocità da 10 a 100 CPM",
       "Speed from 10 to 100 CPM",
       " CPM ( 10÷100 ) ",
       " CPM ( 10-100 ) "},
  };
  for (const auto& c : cases) {
    const Screen last = ScreensOf(c.script).back();
    const std::string entry = Expected(c.entry_italian, c.entry_english);
    EXPECT_EQ(testing::Trimmed(Columns(last, 1, 1, 80)), Expected(c.italian, c.english));
    // 57 plus the number of cells is the last column to read: 57 + 14 = 71 for WPM, 57 + 16 = 73
    // for CPM.
    EXPECT_EQ(Columns(last, 6, 58, 57 + static_cast<int>(Cp437FromUtf8(entry).size())), entry);
    // The numeric entry's answers were English from the start.
    EXPECT_EQ(testing::Trimmed(Columns(last, 8, 1, 80)), "Redo from start");
    // An answer comes two rows under the entry it refuses: abc on row 6 is answered on row 8,
    // 99999 on row 9 on row 11.
    EXPECT_EQ(testing::Trimmed(Columns(last, 9, 1, 80)), "99999");
    EXPECT_EQ(testing::Trimmed(Columns(last, 11, 1, 80)), "Overflow");
    EXPECT_EQ(testing::Trimmed(Columns(last, 12, 1, 80)), "Redo from start");
    ExpectLayoutOfTheOriginal(c.script);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SpeedDialogInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

// A speed kept in the configuration: WPM highlighted, the number on the
// entry line as if typed, Enter twice accepts it; it can be edited, the
// unit changed, and it is offered once.
TEST(SpeedDialogTest, APresetSpeedIsOfferedOnce) {
  // Backspace turns 18 into 1, and the 2 makes it 12. After Up the CPM entry starts empty, so 50
  // is not added to the 18. In the last case Esc erases the 18, 0 is too low, and the second WPM
  // entry takes the 9 alone, without the preset.
  const struct {
    std::string name;
    std::vector<Stroke> script;
    SpeedChoice choice;
  } cases[] = {
      {"accepted", {"\r", "\r"}, {SpeedUnit::kWpm, 18}},
      {"edited", {"\r", keys::kBackspace, "2\r"}, {SpeedUnit::kWpm, 12}},
      {"another unit", {keys::kUp, "\r", "50\r"}, {SpeedUnit::kCpm, 50}},
      // Below the range: back to the unit choice, as without a preset.
      {"cleared", {"\r", keys::kEsc, "0\r", keys::kDown, "\r", "9\r"}, {SpeedUnit::kWpm, 9}},
  };
  for (const auto& c : cases) {
    Dialog dialog(c.script);
    EXPECT_EQ(ReadSpeed(dialog.console, kLimits, "MIDI", 18), c.choice) << c.name;
    EXPECT_EQ(dialog.terminal.keys_left(), 0u) << c.name;
    EXPECT_EQ(HighlightedRow(dialog.shown(0)), 4) << c.name;
  }
  Dialog dialog({"\r", "\r"});
  ReadSpeed(dialog.console, kLimits, "MIDI", 18);
  // One key, Enter, has been read. The 18 stands there in the colour of typed text, and the cursor
  // waits behind it at 72 + 2 = 74.
  const Screen& entry = dialog.shown(1);
  EXPECT_EQ(Columns(entry, 6, 58, 77), " WPM ( 2÷20 ) 18   │");
  EXPECT_TRUE(ColoursAre(entry, 6, 72, 73, 14, 0));
  EXPECT_EQ(entry.CursorColumn(), 74);
}

}  // namespace
}  // namespace morsemid
