/*
 * Checks the file menu by what it leaves on the screen and in its state. Most tests build a Menu,
 * which starts a chooser on its own Screen, press keys and read back the page, the highlight and
 * the scroll bar. A page has ten positions on rows 3 to 12, the entries start in column 7 and the
 * scroll track is column 28. The RunFileChooser tests drive the whole loop through a
 * ScriptedTerminal, whose saved screens show what the user saw before each key.
 */
#include "ui/file_chooser.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "console/console.h"
#include "core/program_end.h"
#include "support/screen_language.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::Columns;

// Screen cells the menu is judged by.
const Cell kTrack{0xB1, 11, 0};  // "▒"
const Cell kThumb{0xB0, 0, 7};   // "░"
// 24 and 25 are the arrow glyphs of code page 437. The same codes arriving as typed characters are
// Ctrl+X and Ctrl+Y, which the menu takes as Up and Down.
const Cell kUpArrow{24, 11, 1};
const Cell kDownArrow{25, 11, 1};

// "F0001.TXT", "F0002.TXT", ...: names whose order is their number's.
std::string FileName(int number) {
  // Pads to four digits: 7 gives "F0007.TXT", while 10001 keeps its five. The test on the length
  // comes first because 4 - digits.size() is unsigned and would wrap for five digits.
  std::string digits = std::to_string(number);
  return "F" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits + ".TXT";
}

// Each entry pairs the text shown, which ends in a blank, with the plain name that Selected()
// returns. The blank is highlighted along with the name.
FileList Files(int count) {
  FileList files;
  for (int number = 1; number <= count; ++number) {
    files.push_back(FileEntry{FileName(number) + " ", FileName(number)});
  }
  return files;
}

// The menu's part of a row: the frame's columns 1 to 28.
std::string MenuRow(const Screen& screen, int row) { return Columns(screen, row, 1, 28); }

// The list row whose entry is highlighted, or 0; fails on two.
int HighlightedRow(const Screen& screen) {
  // Only column 7 is looked at, where the entries start. Positions from 10000 on have an
  // unhighlighted blank there, so their tests check cells directly instead.
  int found = 0;
  for (int row = 3; row <= 12; ++row) {
    if (screen.At(row, 7).background != 7) continue;
    EXPECT_EQ(found, 0) << "rows " << found << " and " << row << " are both highlighted";
    found = row;
  }
  return found;
}

// Holds the chooser together with the screen it was started on, since later keys draw over what
// earlier ones left there.
struct Menu {
  explicit Menu(int files) : chooser(Files(files)) { chooser.Start(screen); }
  void Press(const std::vector<Key>& keys) {
    // A fatal assertion leaves only Press, so the calling test goes on after a failure. Keys that
    // end the menu must go to HandleKey directly, because their outcome is not kHandled.
    for (const Key key : keys) ASSERT_EQ(chooser.HandleKey(screen, key), ChooserOutcome::kHandled);
  }
  Screen screen;
  FileChooser chooser;
};

// The parentheses matter: they ask for `times` copies of the key, where braces would try to list
// elements.
std::vector<Key> Repeat(Key key, int times) { return std::vector<Key>(times, key); }

// Takes the first list by value, so the caller's list stays as it was when the second is appended.
std::vector<Key> Then(std::vector<Key> keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// A letter the menu has no command for; pressing it selects the first entry of the current page.
const Key kX = KeyForCharacter('x');

// One row of the table: the keys to press and what they must leave behind. The thumb's row is 12 x
// top div files + 2 in whole numbers: with 25 files and page 11 on top, 132 div 25 is 5, so the
// thumb stands on row 7. With few files it can leave the track for row 13 or 14.
struct MenuCase {
  const char* what;
  int files;
  std::vector<Key> keys;
  int top;          // the position on the page's first row
  int selected;     // the highlighted position, the one Enter yields
  int thumb_row;
  bool up_arrow;    // "↑" on row 2 of the track
  bool down_arrow;  // "↓" on row 12 of the track (unless the thumb is there)
};

// End goes to the top of the last page, not to the last file: 20 files give 11, and ten files give
// 1 even from position 2. In the scan code case each character would mean something else than its
// scan code, and the scan codes win: Down to 2, Up to 1, Page Down to 11. The down arrow stays on
// the last page unless the thumb covers it, as with 15 files.
const MenuCase kMenuCases[] = {
    {"one file", 1, {}, 1, 1, 14, false, false},
    {"one file, Up and Down", 1, {keys::kUp, keys::kDown, keys::kDown}, 1, 1, 14, false, false},
    {"one file, paging and other keys", 1,
     {keys::kPageDown, keys::kPageUp, keys::kEnd, kX, keys::kHome}, 1, 1, 14, false, false},
    {"ten files, Page Down does not move", 10, {keys::kDown, keys::kPageDown}, 1, 1, 3, false,
     false},
    {"ten files, End shows the first page", 10, {keys::kDown, keys::kEnd}, 1, 1, 3, false, false},
    {"ten files, Down stops at the last", 10, Repeat(keys::kDown, 12), 1, 10, 3, false, false},
    {"eleven files, Down from 10 shows page two", 11, Repeat(keys::kDown, 10), 11, 11, 14, true,
     true},
    {"eleven files, Up from 11 shows page one", 11, Then(Repeat(keys::kDown, 10), {keys::kUp}),
     1, 10, 3, true, true},
    {"twelve files, the thumb on the frame's corner", 12, {keys::kPageDown}, 11, 11, 13, true,
     true},
    {"fifteen files, Page Down keeps the down arrow", 15, {keys::kPageDown}, 11, 11, 10, true,
     true},
    {"twenty files, End", 20, {keys::kEnd}, 11, 11, 8, true, true},
    {"25 files, End", 25, {keys::kEnd}, 21, 21, 12, true, false},
    {"25 files, Down stops at 25", 25, Then({keys::kEnd}, Repeat(keys::kDown, 6)), 21, 25, 12,
     true, false},
    {"25 files, Up from 21 shows 20", 25, {keys::kEnd, keys::kUp}, 11, 20, 7, true, true},
    {"25 files, Up on the first entry", 25, {keys::kUp}, 1, 1, 2, false, true},
    {"25 files, Page Up on the first page", 25, {keys::kDown, keys::kPageUp}, 1, 1, 2, false,
     true},
    {"25 files, + and - page", 25,
     {KeyForCharacter('+'), KeyForCharacter('+'), KeyForCharacter('-')}, 11, 11, 7, true, true},
    {"25 files, Ctrl+Y and Ctrl+X are Down and Up", 25,
     {KeyForCharacter(25), KeyForCharacter(25), KeyForCharacter(24)}, 1, 2, 2, false, true},
    {"25 files, the scan code decides before the character", 25,
     {Key{'-', scan::kDown}, Key{'+', scan::kUp}, Key{24, scan::kPageDown}}, 11, 11, 7, true,
     true},
    {"25 files, a key without a command selects the page's first", 25,
     {keys::kPageDown, keys::kDown, keys::kDown, kX}, 11, 11, 7, true, true},
    {"25 files, Home after paging", 25, {keys::kEnd, keys::kUp, keys::kHome}, 1, 1, 2, false,
     true},
    {"100 files, End", 100, {keys::kEnd}, 91, 91, 12, true, false},
    {"120 files, End shows 111 to 120", 120, {keys::kEnd}, 111, 111, 13, true, true},
    {"120 files, Down to the last", 120, Then({keys::kEnd}, Repeat(keys::kDown, 12)), 111, 120,
     13, true, true},
};

TEST(FileChooserTest, KeysLeaveThePageTheSelectionAndTheScrollBar) {
  for (const MenuCase& c : kMenuCases) {
    SCOPED_TRACE(c.what);
    Menu menu(c.files);
    menu.Press(c.keys);
    const Screen& screen = menu.screen;
    EXPECT_EQ(menu.chooser.state().top_index, c.top);
    EXPECT_EQ(menu.chooser.state().selected_index, c.selected);
    const std::string top_number = std::to_string(c.top);
    // Columns 2 to 4 hold the number, aligned right, and 5 and 6 are blank. This works up to 999;
    // beyond that 3 - size would wrap, so larger positions have tests of their own.
    EXPECT_EQ(Columns(screen, 3, 2, 6), std::string(3 - top_number.size(), ' ') + top_number + "  ");
    const std::string top_text =
        c.top <= c.files ? FileName(c.top) + " " : std::string(".           ");
    EXPECT_EQ(Columns(screen, 3, 7, 6 + static_cast<int>(top_text.size())), top_text);
    // Positions map to rows 3 to 12 within their page: 25 gives 24 % 10 + 3 = 7, and 120 gives 12.
    EXPECT_EQ(HighlightedRow(screen), (c.selected - 1) % 10 + 3);
    EXPECT_EQ(screen.At(c.thumb_row, 28), kThumb);
    // The thumb is drawn over the arrows, so where it covers row 2 or row 12 the case's arrow flag
    // is not looked at.
    if (c.thumb_row != 2) {
      EXPECT_EQ(screen.At(2, 28), c.up_arrow ? kUpArrow : kTrack);
    }
    if (c.thumb_row != 12) {
      EXPECT_EQ(screen.At(12, 28), c.down_arrow ? kDownArrow : kTrack);
    }
    // Enter comes last because it ends the choice; it must yield the highlighted entry's file
    // name.
    ASSERT_EQ(menu.chooser.HandleKey(menu.screen, keys::kEnter), ChooserOutcome::kChosen);
    EXPECT_EQ(menu.chooser.Selected().name, FileName(c.selected));
  }
}

TEST(FileChooserTest, ThumbFollowsThePagesOfAHundredFiles) {
  Menu menu(100);
  // The steps are uneven because the division drops the rest: top 41 gives 492 div 100 + 2 = 6 and
  // top 51 gives 612 div 100 + 2 = 8, so row 7 is passed over.
  const int expected[] = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
  for (int page = 0; page < 10; ++page) {
    SCOPED_TRACE("page starting at " + std::to_string(page * 10 + 1));
    if (page > 0) menu.Press({keys::kPageDown});
    EXPECT_EQ(menu.chooser.state().top_index, page * 10 + 1);
    EXPECT_EQ(menu.screen.At(expected[page], 28), kThumb);
    // Looks for a thumb left behind from an earlier page, since the same screen is drawn on
    // throughout.
    for (int row = 2; row <= 12; ++row) {
      if (row != expected[page]) {
        EXPECT_NE(menu.screen.At(row, 28), kThumb) << "row " << row;
      }
    }
  }
  menu.Press({keys::kPageDown});  // no file follows the last page
  EXPECT_EQ(menu.chooser.state().top_index, 91);
  // A hundred files fill ten pages exactly, so the padded count of 110 must not open an eleventh
  // page.
  EXPECT_EQ(menu.chooser.state().padded_count, 110);
}

TEST(FileChooserTest, StartShowsTitleFrameAndFirstPage) {
  Menu menu(3);
  const Screen& screen = menu.screen;
  const std::vector<std::string> rows = {
      "╒══════════════════════════╕",
      "│                          ▒",
      "│  1  F0001.TXT            ▒",
      "│  2  F0002.TXT            ▒",
      "│  3  F0003.TXT            ▒",
      "│  4  .                    ░",
      "│  5  .                    ▒",
      "│  6  .                    ▒",
      "│  7  .                    ▒",
      "│  8  .                    ▒",
      "│  9  .                    ▒",
      "│ 10  .                    ▒",
      "╘══════════════════════════╛",
  };
  // Positions without a file still show their number, with a "." in place of the name. The track
  // runs from row 2 to row 12, and the frame's corners close rows 1 and 13.
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(MenuRow(screen, row), rows[row - 1]) << row;
  EXPECT_EQ(Columns(screen, 15, 1, 32), "Scegli con < ↑ ↓ > e premi INVIO");
  EXPECT_EQ(Columns(screen, 8, 56, 77), " converte i files TXT ");
  // Only the entry's own text is highlighted, not its number nor the blanks.
  for (int column = 2; column <= 27; ++column) {
    // Ten cells: the nine of "F0001.TXT" and the blank that Files appends.
    const bool entry = column >= 7 && column <= 16;
    EXPECT_EQ(screen.At(3, column).foreground, entry ? 0 : 7) << column;
    EXPECT_EQ(screen.At(3, column).background, entry ? 7 : 0) << column;
    EXPECT_EQ(screen.At(4, column).background, 0) << column;
  }
  EXPECT_EQ(screen.At(2, 28), kTrack);
  EXPECT_EQ(screen.At(6, 28), kThumb);  // 12 x 1 div 3 + 2
  // The highlight's colours must not stay current, or text printed afterwards would come out
  // inverted.
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

TEST(FileChooserTest, DownMovesTheHighlightAndRestoresTheRowAbove) {
  Menu menu(3);
  menu.Press({keys::kDown});
  EXPECT_EQ(HighlightedRow(menu.screen), 4);
  EXPECT_EQ(menu.screen.At(3, 7), (Cell{'F', 7, 0}));
  EXPECT_EQ(MenuRow(menu.screen, 3), "│  1  F0001.TXT            ▒");
}

TEST(FileChooserTest, LongEntryIsCutBeforeTheTrack) {
  const std::string long_name = std::string(70, 'L') + ".txt";
  FileList files = {{long_name + " ", long_name}, {"B.TXT ", "B.TXT"}};
  FileChooser chooser(files);
  Screen screen;
  chooser.Start(screen);
  // Columns 7 to 27 leave 21 cells for an entry, and the track in column 28 must stay whole.
  const std::string shown = "│  1  " + std::string(21, 'L') + "▒";
  EXPECT_EQ(MenuRow(screen, 3), shown);
  EXPECT_EQ(screen.At(3, 27), (Cell{'L', 0, 7}));
  EXPECT_EQ(screen.At(3, 28), kTrack);
  EXPECT_EQ(MenuRow(screen, 4), "│  2  B.TXT                ▒");
  // Taking the highlight away writes the entry a second time, so the cut has to hold there too, or
  // the name would run over the track and the cells beyond it.
  chooser.HandleKey(screen, keys::kDown);  // hides the long entry again
  EXPECT_EQ(MenuRow(screen, 3), shown);
  EXPECT_EQ(screen.At(3, 27), (Cell{'L', 7, 0}));
  EXPECT_EQ(screen.At(3, 28), kTrack);
  EXPECT_EQ(Columns(screen, 3, 29, 52), std::string(24, ' '));  // up to the title box
  EXPECT_EQ(chooser.HandleKey(screen, keys::kUp), ChooserOutcome::kHandled);
  EXPECT_EQ(chooser.Selected().name, long_name);
}

TEST(FileChooserTest, PositionsAbove999KeepTheEntryInColumnSeven) {
  Menu menu(1001);
  // End shows 1001 alone on its page; Up goes back to the page of 991 to 1000 with 1000
  // highlighted on row 12.
  menu.Press({keys::kEnd, keys::kUp});
  // A three-digit number is followed by two blanks and a four-digit one by a single blank, which
  // keeps both names in column 7.
  EXPECT_EQ(Columns(menu.screen, 11, 1, 15), "│999  F0999.TXT");
  EXPECT_EQ(Columns(menu.screen, 12, 1, 15), "│1000 F1000.TXT");
  EXPECT_EQ(HighlightedRow(menu.screen), 12);
  menu.Press({keys::kDown});
  EXPECT_EQ(Columns(menu.screen, 3, 1, 15), "│1001 F1001.TXT");
  EXPECT_EQ(Columns(menu.screen, 4, 1, 8), "│1002 . ");
  EXPECT_EQ(menu.chooser.Selected().name, FileName(1001));
}

// From 10 000 on the number takes five columns: one blank still parts it
// from the name, which starts in column 8 and is cut before the track.
TEST(FileChooserTest, FiveDigitPositionsKeepABlankBeforeTheName) {
  FileList files = Files(10001);
  const std::string long_name = "LONGNAME" + std::string(30, 'X') + ".TXT";
  // Only the last file, position 10001, gets the long name; the others keep their numbered ones.
  files.back() = FileEntry{long_name + " ", long_name};
  FileChooser chooser(files);
  Screen screen;
  chooser.Start(screen);
  chooser.HandleKey(screen, keys::kEnd);  // 10001 to 10010, 10001 highlighted
  chooser.HandleKey(screen, keys::kUp);   // 9991 to 10000, 10000 highlighted
  EXPECT_EQ(MenuRow(screen, 11), "│9999 F9999.TXT            ▒");
  // substr counts bytes, and the frame's "│" takes three in UTF-8, so 20 bytes are the first 18
  // columns.
  EXPECT_EQ(MenuRow(screen, 12).substr(0, 20), "│10000 F10000.TXT ");
  EXPECT_EQ(screen.At(12, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.At(12, 8), (Cell{'F', 0, 7}));  // the highlight starts on the name
  chooser.HandleKey(screen, keys::kDown);  // 10001 to 10010
  // Starting in column 8 leaves 20 cells up to column 27: the eight of "LONGNAME" and twelve of
  // the X's.
  const std::string cut = "│10001 LONGNAME" + std::string(12, 'X');
  EXPECT_EQ(MenuRow(screen, 3).substr(0, cut.size()), cut);
  EXPECT_EQ(screen.At(3, 27), (Cell{'X', 0, 7}));
  EXPECT_EQ(MenuRow(screen, 4), "│10002 ." + std::string(19, ' ') + "▒");
  chooser.HandleKey(screen, keys::kUp);  // hides 10001 again on page 9991
  chooser.HandleKey(screen, keys::kDown);
  // Checked after leaving the entry and coming back: the blank in column 7 must not have picked up
  // the highlight.
  EXPECT_EQ(screen.At(3, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(chooser.Selected().name, long_name);
}

TEST(FileChooserTest, HomeRedrawsTheFrameAndErasesTheArrows) {
  Menu menu(15);
  menu.Press({keys::kPageDown});
  // Fifteen files put page one's thumb on row 2, the very cell that holds the up arrow on page
  // two, so Home has to replace one with the other.
  ASSERT_EQ(menu.screen.At(2, 28), kUpArrow);
  menu.Press({keys::kHome});
  EXPECT_EQ(menu.screen.At(2, 28), kThumb);  // 12 x 1 div 15 + 2
  EXPECT_EQ(menu.screen.At(10, 28), kTrack);  // where page two's thumb stood
  EXPECT_EQ(menu.screen.At(12, 28), kDownArrow);
  EXPECT_EQ(MenuRow(menu.screen, 3), "│  1  F0001.TXT            ▒");
  EXPECT_EQ(HighlightedRow(menu.screen), 3);
}

TEST(FileChooserTest, ThumbOnTheCornerIsPutBackAsTrack) {
  Menu menu(12);
  menu.Press({keys::kPageDown});
  // 12 x 11 div 12 + 2 is 13, the row of the frame's bottom corner. Page Up restores that cell as
  // track, not as the corner "╛".
  ASSERT_EQ(menu.screen.At(13, 28), kThumb);
  menu.Press({keys::kPageUp});
  EXPECT_EQ(menu.screen.At(13, 28), kTrack);
  EXPECT_EQ(menu.screen.At(3, 28), kThumb);
}

TEST(FileChooserTest, KeyWithoutACommandShowsThePageAgain) {
  Menu menu(25);
  menu.Press({keys::kPageDown, keys::kDown, keys::kDown});
  ASSERT_EQ(HighlightedRow(menu.screen), 5);
  // Writes over position 16 behind the chooser's back, so that only a full redraw of the page can
  // bring the row back.
  menu.screen.MoveCursor(8, 2);
  menu.screen.PrintText("scribble");
  menu.Press({KeyForCharacter('q')});
  EXPECT_EQ(MenuRow(menu.screen, 8), "│ 16  F0016.TXT            ▒");
  EXPECT_EQ(HighlightedRow(menu.screen), 3);
  EXPECT_EQ(menu.chooser.Selected().name, FileName(11));
}

TEST(FileChooserTest, EscClearsTheScreen) {
  Menu menu(3);
  // The chooser only reports the cancel and blanks the screen; ending the program is left to
  // RunFileChooser.
  EXPECT_EQ(menu.chooser.HandleKey(menu.screen, keys::kEsc), ChooserOutcome::kCancelled);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(menu.screen.RowText(row), std::string(80, ' '));
}

TEST(FileChooserTest, NeedsAtLeastOneFile) {
  // The constructor itself refuses the empty list, before anything is drawn.
  EXPECT_THROW(FileChooser(FileList{}), std::invalid_argument);
}

// The menu in each language: the names and numbers as they are, the hint
// and the title around it translated, every page with the layout of the
// original.
using FileChooserInLanguageTest = testing::InLanguage;

TEST_P(FileChooserInLanguageTest, PagesKeepTheLayoutOfTheOriginal) {
  // Collects copies of the one screen, since each further key draws over it: the first page, the
  // second with 12 highlighted, and the last.
  const auto pages = [] {
    Menu menu(25);
    std::vector<Screen> screens = {menu.screen};
    menu.Press({keys::kPageDown, keys::kDown});
    screens.push_back(menu.screen);
    menu.Press({keys::kEnd});
    screens.push_back(menu.screen);
    return screens;
  };
  const std::vector<Screen> screens = pages();
  const std::vector<Screen> original = testing::Original(pages);
  EXPECT_EQ(MenuRow(screens[0], 3), "│  1  F0001.TXT            ▒");
  EXPECT_EQ(MenuRow(screens[1], 4), "│ 12  F0012.TXT            ▒");
  // The English hint ends in a blank to fill the same 32 columns as the Italian one.
  EXPECT_EQ(Columns(screens[2], 15, 1, 32),
            Expected("Scegli con < ↑ ↓ > e premi INVIO", "Pick using < ↑ ↓ >, press ENTER "));
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_TRUE(testing::SameLayout(screens[i], original[i])) << "page " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FileChooserInLanguageTest, testing::Languages(),
                         testing::LanguageName);

TEST(RunFileChooserTest, EnterReturnsTheHighlightedEntry) {
  testing::ScriptedTerminal terminal;
  terminal.Press(keys::kDown);
  terminal.Press(keys::kDown);
  terminal.Type("\r");
  Console console(terminal);
  EXPECT_EQ(RunFileChooser(console, Files(5)).name, FileName(3));
  // One screen for each of the three waits: before the first Down, before the second and before
  // Enter. Enter adds none, so the last one shown still has the third entry highlighted on row 5.
  ASSERT_EQ(terminal.shown().size(), 3u);
  EXPECT_EQ(HighlightedRow(terminal.shown()[0]), 3);
  EXPECT_EQ(HighlightedRow(terminal.last_shown()), 5);
}

TEST(RunFileChooserTest, EscEndsTheProgramOnAClearedScreen) {
  testing::ScriptedTerminal terminal;
  // Five files make a single page, so this key moves nothing and Esc comes from the first page.
  terminal.Press(keys::kPageDown);
  terminal.Press(keys::kEsc);
  Console console(terminal);
  try {
    RunFileChooser(console, Files(5));
    // Without this, a chooser that returned normally would skip the handler and its status check.
    FAIL() << "the chooser returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitNormal);
  }
  // The cleared screen has to be shown before the exception leaves the chooser; otherwise the menu
  // would still be the last screen the terminal got.
  EXPECT_EQ(terminal.last_shown().RowText(1), std::string(80, ' '));
  EXPECT_EQ(terminal.last_shown().RowText(3), std::string(80, ' '));
}

using RunFileChooserDirTest = testing::TempDirTest;

TEST_F(RunFileChooserDirTest, ChoosingANameWithTwoPointsNamesThatFile) {
  WriteFile("notes.v1.txt", "one");
  WriteFile("notes.v2.txt", "two");
  WriteFile("notes.TXT", "plain");
  testing::ScriptedTerminal terminal;
  // Three files fit on one page, so End stays on the first entry and the two Downs reach the
  // third.
  terminal.Press(keys::kEnd);
  terminal.Press(keys::kDown);
  terminal.Press(keys::kDown);
  terminal.Type("\r");
  Console console(terminal);
  // BuildFileList gets no path: the fixture has made the temporary directory current, so the three
  // files above are the ones to choose from.
  const FileEntry chosen = RunFileChooser(console, BuildFileList());
  EXPECT_EQ(chosen.name, "notes.v2.txt");
  // Reading the file back by the chosen name shows that the name was not cut at its first point.
  EXPECT_EQ(ReadFile(chosen.name), "two");
}

}  // namespace
}  // namespace morsemid
