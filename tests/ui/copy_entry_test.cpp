/*
 * Checks the typing of a copy, first by its keys and then by the screens it draws. The key tests
 * feed an entry one key at a time and look at the outcome and the text so far; the drawing tests
 * type a whole text, draw it on a fresh screen and read back rows, colours and the cursor. The
 * tests with a language parameter draw each screen a second time with the original texts and
 * compare the two layouts.
 */
#include "ui/copy/copy_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/code_page.h"
#include "support/screen_language.h"
#include "support/screen_text.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

using testing::Trimmed;

// Takes a string as its cell because a block character is several bytes in UTF-8, which the fill
// constructor of std::string cannot repeat.
std::string Repeated(std::string_view cell, int times) {
  std::string row;
  for (int i = 0; i < times; ++i) row += cell;
  return row;
}

// Sends one key per byte, so the text has to be ASCII: a UTF-8 letter would arrive as several
// keys. The outcomes are dropped, and a key the entry ignores shows only as a shorter copy.
CopyEntry Typed(std::string_view text) {
  CopyEntry entry;
  for (const char c : text) entry.Take(KeyForCharacter(static_cast<std::uint8_t>(c)));
  return entry;
}

TEST(CopyEntryTest, KeysAsOnPaper) {
  const struct {
    Key key;
    CopyEntryOutcome outcome;
    const char* copy;
  } script[] = {
      {KeyForCharacter('c'), CopyEntryOutcome::kHandled, "C"},
      {KeyForCharacter('q'), CopyEntryOutcome::kHandled, "CQ"},
      {KeyForCharacter(' '), CopyEntryOutcome::kHandled, "CQ "},
      {KeyForCharacter('?'), CopyEntryOutcome::kHandled, "CQ ?"},
      {keys::kBackspace, CopyEntryOutcome::kHandled, "CQ "},
      {keys::kTab, CopyEntryOutcome::kIgnored, "CQ "},
      {keys::kLeft, CopyEntryOutcome::kIgnored, "CQ "},
      {Key{0x8E, 0}, CopyEntryOutcome::kHandled, "CQ Ä"},  // code page 437's Ä
      {keys::kBackspace, CopyEntryOutcome::kHandled, "CQ "},  // the whole character
      {keys::kBackspace, CopyEntryOutcome::kHandled, "CQ"},
      {keys::kEnter, CopyEntryOutcome::kDone, "CQ"},
      {keys::kEsc, CopyEntryOutcome::kCancelled, "CQ"},
  };
  // One entry goes through the whole script, so each row's copy builds on the rows before it; a
  // row put in or taken out changes what the later ones must expect.
  CopyEntry entry;
  for (const auto& step : script) {
    EXPECT_EQ(entry.Take(step.key), step.outcome) << step.copy;
    EXPECT_EQ(entry.copy(), step.copy);
  }
  // Neither Enter nor Esc cleared the copy or closed the entry: it still holds "CQ", which two
  // Backspaces empty before the third finds nothing.
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kHandled);
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kHandled);
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kIgnored);  // nothing left
}

TEST(CopyEntryTest, TakesNoMoreThanTheLongestCopy) {
  CopyEntry entry = Typed(std::string(kLongestCopy, 'E'));
  EXPECT_EQ(entry.Take(KeyForCharacter('T')), CopyEntryOutcome::kIgnored);
  // Shows both that the filling keys were all taken and that the extra one left no trace.
  EXPECT_EQ(entry.copy().size(), kLongestCopy);
}

TEST(CopyEntryTest, TheCopyInItsAreaWithTheCursorAfterIt) {
  Screen screen;
  // Typed in small letters and expected in capitals, as the entry keeps them.
  Typed("cq de iw0abc").Draw(screen);
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " CQ DE IW0ABC");
  EXPECT_EQ(screen.At(5, 2).foreground, ColoursOf(ColourRole::kTypedEntry).foreground);
  EXPECT_TRUE(screen.CursorShown());
  EXPECT_EQ(screen.CursorRow(), 5);
  // The text starts in column 2, so its 12 characters fill columns 2 to 13 and the cursor stands
  // in 14.
  EXPECT_EQ(screen.CursorColumn(), 14);
}

TEST(CopyEntryTest, ALongCopyShowsItsLastRows) {
  // 20 rows of 78 characters and three more: the area holds 17 rows.
  std::string text;
  // Each row is filled with a letter of its own, A to T, so the screen tells which rows it shows.
  // The text has 20 * 78 + 3 = 1563 characters, which must not exceed kLongestCopy or its end
  // would be missing.
  for (char row = 'A'; row < 'A' + 20; ++row) text += std::string(78, row);
  Screen screen;
  Typed(text + "XYZ").Draw(screen);
  // 21 rows of text in an area of 17 lose their first four, A to D, so E stands at the top in row
  // 5, T in row 20 and the three odd characters in row 21.
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " " + std::string(78, 'E'));
  EXPECT_EQ(Trimmed(screen.RowUtf8(20)), " " + std::string(78, 'T'));
  EXPECT_EQ(Trimmed(screen.RowUtf8(21)), " XYZ");
  EXPECT_EQ(screen.CursorRow(), 21);
  EXPECT_EQ(screen.CursorColumn(), 5);
}

using CopyEntryInLanguageTest = testing::InLanguage;

TEST_P(CopyEntryInLanguageTest, TypingScreen) {
  // Kept as a function so that the same screen can be drawn twice: here in the test's language,
  // and again inside Original, which changes the locale only while it calls it.
  const auto draw = [] {
    Screen screen;
    Typed("paris").Draw(screen);
    return screen;
  };
  const Screen screen = draw();
  // The titles are centred in 80 columns: 14 letters leave 33 blanks before them, 10 letters leave
  // 35.
  EXPECT_EQ(Trimmed(screen.RowUtf8(1)),
            Expected(std::string(33, ' ') + "PROVA DI COPIA", std::string(35, ' ') + "COPY CHECK"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(" Scrivi ciò che hai sentito, come su carta:",
                                                 " Type what you heard, as on paper:"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " PARIS");
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)),
            Expected(" Spazio tra le parole, Backspace cancella, Invio conclude, Esc esce",
                     " Space between words, Backspace deletes, Enter ends, Esc quits"));
  // Column 1 lies well before the title's text, so this checks that the title's colour reaches the
  // edge of the row.
  EXPECT_EQ(screen.At(1, 1).background, ColoursOf(ColourRole::kCopyTitle).background);
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

// While the text sounds the copy shows as it is typed, or stays hidden
// for head copy; either way the played time and its bar are on row 22.
TEST_P(CopyEntryInLanguageTest, ScreensWhileTheTextSounds) {
  const struct {
    bool shown;
    const char* italian;
    const char* english;
    const char* italian_keys;
    const char* english_keys;
  } cases[] = {
      {true, " Scrivi ciò che senti, come su carta:", " Type what you hear, as on paper:",
       " Spazio tra le parole, Backspace cancella, Invio conclude, Esc esce",
       " Space between words, Backspace deletes, Enter ends, Esc quits"},
      {false, " Ascolta e scrivi a memoria: la copia appare quando il testo finisce.",
       " Listen and copy in your head: the copy shows when the text ends.",
       " Invio conclude, Esc esce", " Enter ends, Esc quits"},
  };
  for (const auto& with : cases) {
    const auto draw = [&with] {
      Screen screen;
      // The played time drops its fraction, so 12.5 s reads 0:12. The bar rounds down as well: 65
      // * 12.5 / 120 is 6.77, which gives 6 full cells and leaves 59.
      Typed("cq de").DrawWhileSounding(screen, {12.5, 120}, with.shown);
      return screen;
    };
    const Screen screen = draw();
    EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(with.italian, with.english));
    // The hidden copy leaves its row empty although the entry holds the same text, and the cursor
    // goes with it, so nothing on the screen tells how much was typed.
    EXPECT_EQ(Trimmed(screen.RowUtf8(5)), with.shown ? " CQ DE" : "");
    EXPECT_EQ(screen.CursorShown(), with.shown);
    // 12.5 s of 120: 6 of the bar's 65 cells (columns 15 to 79) heard.
    EXPECT_EQ(Trimmed(screen.RowUtf8(22)), " 0:12 / 2:00  " + Repeated("\u2588", 6) +
                                               Repeated("\u2591", 59));
    EXPECT_EQ(Trimmed(screen.RowUtf8(23)), Expected(with.italian_keys, with.english_keys));
    EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
  }
}

// Runs each of the language tests once per language, with the language's name at the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Languages, CopyEntryInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
