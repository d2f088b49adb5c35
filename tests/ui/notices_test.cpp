/*
 * Draws each notice on a fresh Screen and checks its text, colours, cursor and scrolling cell by
 * cell. The plain tests expect the Italian wording where a notice is translated. The parameterised
 * ones run once for each language, pick the wording through Expected and then compare the layout
 * with the same drawing made under testing::Original. For that second drawing the steps are kept
 * in a callable that returns a Screen, so they can be run again from the start.
 */
#include "ui/notices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/screen_language.h"
#include "support/screen_text.h"

namespace morsemid {
namespace {

using testing::Columns;

TEST(CompletionNoticeTest, GreyBarWithTheNoticeOnRowTwentyFive) {
  Screen screen;
  // Text on the row just above the notice would move up if drawing on row 25 scrolled the screen,
  // which the checks at the end rule out.
  screen.MoveCursor(24, 1);
  screen.PrintText("last row of the echo");
  ShowCompletionNotice(screen);
  // 29 blanks, 19 cells of notice and 32 blanks fill the 80 columns, so the notice stands in
  // columns 30 to 48, the range the loop below uses.
  EXPECT_EQ(screen.RowText(25),
            std::string(29, ' ') + "  Creato File.MID  " + std::string(32, ' '));
  for (int column = 1; column <= 80; ++column) {
    const Cell& cell = screen.At(25, column);
    const bool notice = column >= 30 && column <= 48;
    EXPECT_EQ(cell.foreground, notice ? 11 : 0) << column;
    EXPECT_EQ(cell.background, notice ? 0 : 7) << column;
  }
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(screen.RowText(24).substr(0, 20), "last row of the echo");
  // The colours must be back at light grey on black, or whatever is printed next would take on
  // those of the notice.
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

TEST(CompletionNoticeTest, NamesTheExtensionOfTheFileWritten) {
  Screen screen;
  ShowCompletionNotice(screen, "MP3");
  EXPECT_EQ(Columns(screen, 25, 30, 48), "  Creato File.MP3  ");
}

TEST(NoFilesNoticeTest, BlinkingBoxWithTheMessage) {
  Screen screen;
  ShowNoFilesNotice(screen);
  EXPECT_EQ(Columns(screen, 9, 30, 49), "┌──────────────────┐");
  EXPECT_EQ(Columns(screen, 10, 30, 49), "│ Nessun  file.TXT │");
  EXPECT_EQ(Columns(screen, 11, 30, 49), "└──────────────────┘");
  // The frame's 23 is light grey, 7, plus the 16 that adds blinking. The inside has 14, below 16,
  // so it stays steady.
  EXPECT_EQ(screen.At(9, 30).foreground, 23);
  EXPECT_EQ(screen.At(10, 31).foreground, 14);
  EXPECT_EQ(screen.Foreground(), 7);
}

TEST(ErrorStopMessageTest, MessageAfterALineEndThenThePrompt) {
  Screen screen;
  // Starting in the middle of a row shows that the message first ends that line and begins at
  // column 1 of row 7. Row 8 lies between message and prompt, and the cursor stays on the prompt's
  // row.
  screen.MoveCursor(6, 10);
  ShowErrorStopMessage(screen, "Disk full while writing NOTES.MID");
  EXPECT_EQ(screen.RowUtf8(7).substr(0, 33), "Disk full while writing NOTES.MID");
  EXPECT_EQ(screen.RowUtf8(9).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(screen.CursorRow(), 9);
}

// Every notice in each language: its text, and the layout of the original.
using NoticesInLanguageTest = testing::InLanguage;

TEST_P(NoticesInLanguageTest, CompletionNoticeForEachExtension) {
  const struct {
    const char* extension;
    const char* italian;
    const char* english;
  } cases[] = {
      {"MID", "  Creato File.MID  ", "  MID file written "},
      {"MP3", "  Creato File.MP3  ", "  MP3 file written "},
      {"FLAC", "  Creato File.FLAC  ", "  FLAC file written "},
  };
  for (const auto& c : cases) {
    // The steps are a callable because they run twice, here in the language under test and again
    // inside testing::Original.
    const auto draw = [&c] {
      Screen screen;
      ShowCompletionNotice(screen, c.extension);
      return screen;
    };
    const Screen screen = draw();
    // The end column comes from the Italian text, so a translation has to fill the same cells. MID
    // gives 29 + 19 = 48, and FLAC, one letter longer, gives 49.
    const int last = 29 + static_cast<int>(std::string_view(c.italian).size());
    EXPECT_EQ(Columns(screen, 25, 30, last), Expected(c.italian, c.english)) << c.extension;
    EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw))) << c.extension;
  }
}

// A lesson's notice names its key file too; a name too long for the row is
// cut at its last cell, and nothing scrolls.
TEST_P(NoticesInLanguageTest, CompletionNoticeOfALessonNamesTheKeyFile) {
  // This name has 8 + 60 + 8 = 76 characters. After the 32 cells of the Italian lead the notice
  // would need 108 cells, but columns 30 to 80 hold 51, hence the cut in the table below.
  const std::string long_name = "lessons/" + std::string(60, 'k') + ".key.txt";
  const struct {
    std::string key;
    std::string italian;
    std::string english;
  } cases[] = {
      // The translation is padded to the original's cells.
      {"k.key.txt", "  Creato File.WAV, soluzione in k.key.txt  ",
       "  WAV file written, answer in k.key.txt    "},
      {long_name, ("  Creato File.WAV, soluzione in " + long_name).substr(0, 51),
       ("  WAV file written, answer in " + long_name).substr(0, 51)},
  };
  for (const auto& c : cases) {
    const auto draw = [&c] {
      Screen screen;
      ShowCompletionNotice(screen, "WAV", c.key);
      return screen;
    };
    const Screen screen = draw();
    // The short key gives 29 + 43 = 72 and the cut text 29 + 51 = 80, the last column of the row.
    const int last = std::min(80, 29 + static_cast<int>(c.italian.size()));
    EXPECT_EQ(Columns(screen, 25, 30, last), Expected(c.italian, c.english)) << c.key;
    EXPECT_EQ(screen.ScrollCount(), 0);
    EXPECT_EQ(screen.At(25, last).foreground, 11);
    // A notice that reaches column 80 has no cell of the grey bar to its right, so only the
    // shorter one can be checked there.
    if (last < 80) {
      EXPECT_EQ(screen.At(25, last + 1).background, 7);
    }
    EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw))) << c.key;
  }
}

TEST_P(NoticesInLanguageTest, NoFilesNoticeInItsBox) {
  const auto draw = [] {
    Screen screen;
    ShowNoFilesNotice(screen);
    return screen;
  };
  const Screen screen = draw();
  // Both texts take the 20 cells of columns 30 to 49, with the blanks in the English one keeping
  // the frame in place.
  EXPECT_EQ(Columns(screen, 10, 30, 49), Expected("│ Nessun  file.TXT │", "│   No .TXT files  │"));
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

TEST_P(NoticesInLanguageTest, ErrorStopIsTheSameInEveryLanguage) {
  // The error stop's messages were English from the start.
  const auto draw = [] {
    Screen screen;
    screen.MoveCursor(6, 10);
    ShowErrorStopMessage(screen, "File not found while reading NOTES.TXT");
    return screen;
  };
  const Screen screen = draw();
  // The literals are compared without Expected, so the same English text must appear whichever
  // language is set.
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(7)), "File not found while reading NOTES.TXT");
  EXPECT_EQ(testing::Trimmed(screen.RowUtf8(9)), "Hit any key to return to system");
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

// The TEST_P bodies above run only through this instantiation, once for each value that
// testing::Languages gives.
INSTANTIATE_TEST_SUITE_P(Languages, NoticesInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
