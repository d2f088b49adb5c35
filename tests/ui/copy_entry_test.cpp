/*
 * Checks how typed keys become the copy and how that copy is drawn. The first tests feed keys to a
 * CopyEntry and compare each outcome and the UTF-8 copy it holds; the later ones draw an entry on
 * a fresh Screen and read back rows, colours and the cursor. The parameterised tests repeat the
 * drawing in each language and compare its layout with the original's.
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

// Drops what Take returns, so a character that the entry refuses would go unnoticed here. The cast
// keeps characters above 127 from turning negative where char is signed.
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
  // One entry runs through the whole script, so each step starts from the copy the step before it
  // left. Enter and Esc only report an outcome: the copy stays "CQ" and can still be edited below.
  CopyEntry entry;
  for (const auto& step : script) {
    EXPECT_EQ(entry.Take(step.key), step.outcome) << step.copy;
    EXPECT_EQ(entry.copy(), step.copy);
  }
  // "CQ" is left from the script: two Backspaces empty it, and the third has nothing to delete.
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kHandled);
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kHandled);
  EXPECT_EQ(entry.Take(keys::kBackspace), CopyEntryOutcome::kIgnored);  // nothing left
}

TEST(CopyEntryTest, TakesNoMoreThanTheLongestCopy) {
  // The entry is filled exactly to the limit, so the next sign is the first one refused.
  CopyEntry entry = Typed(std::string(kLongestCopy, 'E'));
  EXPECT_EQ(entry.Take(KeyForCharacter('T')), CopyEntryOutcome::kIgnored);
  EXPECT_EQ(entry.copy().size(), kLongestCopy);
}

TEST(CopyEntryTest, TheCopyInItsAreaWithTheCursorAfterIt) {
  Screen screen;
  Typed("cq de iw0abc").Draw(screen);
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " CQ DE IW0ABC");
  EXPECT_EQ(screen.At(5, 2).foreground, ColoursOf(ColourRole::kTypedEntry).foreground);
  EXPECT_TRUE(screen.CursorShown());
  EXPECT_EQ(screen.CursorRow(), 5);
  // The twelve characters of the copy fill columns 2 to 13, which puts the cursor in column 14.
  EXPECT_EQ(screen.CursorColumn(), 14);
}

TEST(CopyEntryTest, ALongCopyShowsItsLastRows) {
  // 20 rows of 78 characters and three more: the area holds 17 rows.
  std::string text;
  for (char row = 'A'; row < 'A' + 20; ++row) text += std::string(78, row);
  Screen screen;
  // The text makes 21 rows, so the first four, A to D, scroll out of the area. Screen rows 5 to 21
  // then show E to T and the rest, "XYZ", whose three signs leave the cursor in column 2 + 3 = 5.
  Typed(text + "XYZ").Draw(screen);
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " " + std::string(78, 'E'));
  EXPECT_EQ(Trimmed(screen.RowUtf8(20)), " " + std::string(78, 'T'));
  EXPECT_EQ(Trimmed(screen.RowUtf8(21)), " XYZ");
  EXPECT_EQ(screen.CursorRow(), 21);
  EXPECT_EQ(screen.CursorColumn(), 5);
}

using CopyEntryInLanguageTest = testing::InLanguage;

TEST_P(CopyEntryInLanguageTest, TypingScreen) {
  // A lambda, so that Original can run the same drawing again for the layout comparison at the
  // end.
  const auto draw = [] {
    Screen screen;
    Typed("paris").Draw(screen);
    return screen;
  };
  const Screen screen = draw();
  // Both titles are centred on 80 columns: (80 - 14) / 2 = 33 blanks before the Italian one, (80 -
  // 10) / 2 = 35 before the English one.
  EXPECT_EQ(Trimmed(screen.RowUtf8(1)),
            Expected(std::string(33, ' ') + "PROVA DI COPIA", std::string(35, ' ') + "COPY CHECK"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(" Scrivi ciò che hai sentito, come su carta:",
                                                 " Type what you heard, as on paper:"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), " PARIS");
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)),
            Expected(" Spazio tra le parole, Backspace cancella, Invio conclude, Esc esce",
                     " Space between words, Backspace deletes, Enter ends, Esc quits"));
  EXPECT_EQ(screen.At(1, 1).background, ColoursOf(ColourRole::kCopyTitle).background);
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

TEST_P(CopyEntryInLanguageTest, ListeningScreen) {
  const auto draw = [] {
    Screen screen;
    DrawCopyListening(screen);
    return screen;
  };
  const Screen screen = draw();
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)),
            Expected(" Ascolta: il testo suona. Quando finisce, scrivi ciò che hai sentito.",
                     " Listen: the text is playing. When it ends, type what you heard."));
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)), Expected(" Esc interrompe", " Esc stops"));
  // Nothing can be typed while the text plays, so this screen hides the cursor that the typing
  // screen shows.
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

INSTANTIATE_TEST_SUITE_P(Languages, CopyEntryInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
