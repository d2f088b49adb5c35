/*
 * Draws the title screen and the menu frame onto a Screen in memory and compares single cells or
 * runs of columns with the expected text and colours. Rows and columns count from 1 on a grid of
 * 25 by 80. Each test draws on its own Screen, so no test depends on another's result. Where both
 * are drawn, the banner comes first and the frame goes over it. The parameterised suites repeat
 * their checks for several frame heights and for each language.
 */
#include "ui/title_banner.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

#include "support/screen_language.h"
#include "support/screen_text.h"

namespace morsemid {
namespace {

using testing::Columns;

TEST(TitleBannerTest, LargeBoxFillsColumns53To80) {
  Screen screen;
  DrawTitleBanner(screen);
  EXPECT_EQ(Columns(screen, 1, 53, 80), "╒══════════════════════════╕");
  EXPECT_EQ(Columns(screen, 6, 53, 80), "│     ( alias Morvo )      │");
  EXPECT_EQ(Columns(screen, 12, 53, 80), "│         by TONGEN        │");
  EXPECT_EQ(Columns(screen, 13, 53, 80), "╘══════════════════════════╛");
  EXPECT_EQ(Columns(screen, 14, 53, 80), "sono graditi i suggerimenti.");
  // Columns 68 to 78 are left out here; TextsTakeTheCellsOfTheOriginals compares the whole row.
  EXPECT_EQ(Columns(screen, 15, 53, 67), "( Morvo -  Tel ");
  EXPECT_EQ(Columns(screen, 15, 79, 80), " )");
  // Only the first five cells are compared as text, because the logo's blocks start at column 58.
  EXPECT_EQ(Columns(screen, 2, 53, 57), "│ by ");
  // The area left of the large box has to stay blank in rows 1 to 15, as the menu frame and its
  // hint are drawn there later.
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(Columns(screen, row, 1, 52), std::string(52, ' ')) << "row " << row;
  }
  // Rows 17 to 22 are missing from this list because the information box stands in them.
  for (const int row : {16, 23, 24, 25}) {
    EXPECT_EQ(Columns(screen, row, 1, 80), std::string(80, ' ')) << "row " << row;
  }
}

TEST(TitleBannerTest, InnerBoxBordersBlinkAndItsTextDoesNot) {
  Screen screen;
  DrawTitleBanner(screen);
  EXPECT_EQ(Columns(screen, 8, 56, 77), " converte i files TXT ");
  EXPECT_EQ(Columns(screen, 9, 56, 77), "   in files musicali  ");
  EXPECT_EQ(Columns(screen, 10, 56, 77), "      formato MID     ");
  EXPECT_EQ(Columns(screen, 7, 55, 78), "┌──────────────────────┐");
  EXPECT_EQ(Columns(screen, 11, 55, 78), "└──────────────────────┘");
  // Foreground 23 is colour 7 plus 16 for blinking. The borders must have it in every cell,
  // corners included, while the text inside keeps the steady 7.
  for (int column = 55; column <= 78; ++column) {
    EXPECT_EQ(screen.At(7, column).foreground, 23);
    EXPECT_EQ(screen.At(11, column).foreground, 23);
  }
  for (int row = 8; row <= 10; ++row) {
    EXPECT_EQ(screen.At(row, 55).foreground, 23);
    EXPECT_EQ(screen.At(row, 78).foreground, 23);
    for (int column = 56; column <= 77; ++column) {
      EXPECT_EQ(screen.At(row, column).foreground, 7) << row << "," << column;
    }
  }
  // Column 54 is the blank just left of the inner box, so this catches a blinking colour that
  // begins one cell too early.
  EXPECT_EQ(screen.At(7, 54).foreground, 7);
}

// The inner box's third line names the format of the files written,
// centred in its 22 cells (the odd blank on the left, as with MID); every
// other cell is the same as with MID.
TEST(TitleBannerTest, TheThirdInnerLineNamesTheFormat) {
  // The banner drawn without a format is the reference for every format below, which also ties the
  // default to MID.
  Screen midi;
  DrawTitleBanner(midi);
  // Both name lengths are covered: "formato MID" has 11 cells and gets 6 blanks before it and 5
  // after, "formato FLAC" has 12 and gets 5 on each side.
  for (const auto& [format, line] :
       {std::pair{"MID", "      formato MID     "}, std::pair{"MP3", "      formato MP3     "},
        std::pair{"FLAC", "     formato FLAC     "}, std::pair{"OGG", "      formato OGG     "},
        std::pair{"OPUS", "     formato OPUS     "}, std::pair{"WAV", "      formato WAV     "}}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(FormatLine(format), line);
    Screen screen;
    DrawTitleBanner(screen, format);
    // Three cells of borders and blank, the 22 cells of the line and three more cells make the 28
    // of columns 53 to 80, so a line of the wrong length would push the right borders out of
    // place.
    EXPECT_EQ(Columns(screen, 10, 53, 80), std::string("│ │") + line + "│ │");
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = screen.At(row, column);
        const Cell& standard = midi.At(row, column);
        EXPECT_EQ(cell.foreground, standard.foreground) << row << "," << column;
        EXPECT_EQ(cell.background, standard.background) << row << "," << column;
        // Glyphs may differ only inside the 22 cells of the format line. The colours above are
        // compared there too, since a format changes the text alone.
        if (row != 10 || column < 56 || column > 77) {
          EXPECT_EQ(cell.glyph, standard.glyph) << row << "," << column;
        }
      }
    }
  }
}

TEST(TitleBannerTest, LogoIsGreenBlocksWithBlankEdges) {
  Screen screen;
  DrawTitleBanner(screen);
  // A cell holds one code-page byte, so the allowed glyphs are converted from UTF-8 before the
  // search; each then takes a single char.
  const std::string blocks = Cp437FromUtf8("█▀ ");
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(screen.At(row, 58).glyph, ' ');
    EXPECT_EQ(screen.At(row, 77).glyph, ' ');
    // The blank edge columns 58 and 77 are included, so the green covers the logo's whole 20
    // columns and not just its visible blocks.
    for (int column = 58; column <= 77; ++column) {
      const Cell& cell = screen.At(row, column);
      EXPECT_NE(blocks.find(static_cast<char>(cell.glyph)), std::string::npos);
      EXPECT_EQ(cell.foreground, 2);
      EXPECT_EQ(cell.background, 0);
    }
    // The cells directly beside the logo are back in colour 7, which shows that the green ends
    // with it.
    EXPECT_EQ(screen.At(row, 57).foreground, 7);
    EXPECT_EQ(screen.At(row, 78).foreground, 7);
  }
}

TEST(TitleBannerTest, InformationBoxAndColoursLeftInForce) {
  Screen screen;
  DrawTitleBanner(screen);
  EXPECT_EQ(Columns(screen, 17, 1, 28), "╒══════════════════════════╕");
  EXPECT_EQ(Columns(screen, 19, 1, 28), "│ Il menu è previsto fino a│");
  EXPECT_EQ(Columns(screen, 20, 1, 28), "│ 100 files.               │");
  EXPECT_EQ(Columns(screen, 22, 1, 28), "╘══════════════════════════╛");
  // Whatever is printed next without setting colours takes the ones left here, so the banner has
  // to end with 7 on 0.
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

// The number of rows is also the last row inside the frame: with 12, the top border is on row 1,
// the inside on rows 2 to 12 and the bottom border on row 13.
struct FrameCase {
  int rows;
  bool hint;
};

class MenuFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(MenuFrameTest, FrameRowsAndHint) {
  const int rows = GetParam().rows;
  Screen screen;
  DrawTitleBanner(screen);
  DrawMenuFrame(screen, rows);
  EXPECT_EQ(Columns(screen, 1, 1, 28), "╒══════════════════════════╕");
  // The right edge is the scroll track's glyph instead of a border line, from row 2 down to the
  // last inner row.
  for (int row = 2; row <= rows; ++row) {
    EXPECT_EQ(Columns(screen, row, 1, 28), "│                          ▒") << "row " << row;
  }
  EXPECT_EQ(Columns(screen, rows + 1, 1, 28), "╘══════════════════════════╛");
  EXPECT_EQ(screen.At(1, 1).foreground, 11);
  // The row under the bottom border stays blank, so a frame drawn one row too tall fails here.
  EXPECT_EQ(Columns(screen, rows + 2, 1, 28), std::string(28, ' '));
  const std::string hint = "Scegli con < ↑ ↓ > e premi INVIO";
  // Comparing the two truth values checks both directions: the hint must be there when expected
  // and must not be there otherwise.
  EXPECT_EQ(Columns(screen, 15, 1, 32) == hint, GetParam().hint);
  if (GetParam().hint) {
    EXPECT_EQ(screen.At(15, 1).foreground, 14);
  }
  // The title screen around the frame stays as it was.
  for (int row = 1; row <= rows + 1; ++row) {
    EXPECT_EQ(Columns(screen, row, 29, 52), std::string(24, ' '));
  }
  EXPECT_EQ(Columns(screen, 1, 53, 80), "╒══════════════════════════╕");
  EXPECT_EQ(screen.Foreground(), 7);
}

// The cases lie on both sides of the change: 10 rows leave the hint out, 11 bring it in.
INSTANTIATE_TEST_SUITE_P(Rows, MenuFrameTest,
                         ::testing::Values(FrameCase{9, false}, FrameCase{10, false},
                                           FrameCase{11, true}, FrameCase{12, true}));

// The title screen with the menu frame over it, as the menu shows it.
Screen TitleWithMenuFrame() {
  Screen screen;
  DrawTitleBanner(screen);
  // Twelve rows is the height the file chooser uses, and it is enough for the hint on row 15 to
  // appear.
  DrawMenuFrame(screen, 12);
  return screen;
}

using TitleInLanguageTest = testing::InLanguage;

TEST_P(TitleInLanguageTest, TextsTakeTheCellsOfTheOriginals) {
  // Both texts of an entry fill the same columns, so the shorter one carries blanks. The English
  // hint, for example, ends in one blank to reach the 32 cells of the Italian.
  const struct {
    int row, first, last;
    const char* italian;
    const char* english;
  } lines[] = {
      {8, 55, 78, "│ converte i files TXT │", "│ turns your TXT files │"},
      {9, 55, 78, "│   in files musicali  │", "│   into music files   │"},
      {10, 55, 78, "│      formato MID     │", "│      MID format      │"},
      {14, 53, 80, "sono graditi i suggerimenti.", "  suggestions are welcome.  "},
      {15, 1, 32, "Scegli con < ↑ ↓ > e premi INVIO", "Pick using < ↑ ↓ >, press ENTER "},
      {19, 1, 28, "│ Il menu è previsto fino a│", "│ The menu can list up to  │"},
      {20, 1, 28, "│ 100 files.               │", "│ 100 files.               │"},
  };
  // One screen serves all the entries: row 15 holds the hint in columns 1 to 32 and the contact
  // line in columns 53 to 80.
  const Screen screen = TitleWithMenuFrame();
  for (const auto& line : lines) {
    EXPECT_EQ(Columns(screen, line.row, line.first, line.last),
              Expected(line.italian, line.english))
        << "row " << line.row;
  }
  // The names and the contact line are the same in every language.
  EXPECT_EQ(Columns(screen, 6, 53, 80), "│     ( alias Morvo )      │");
  EXPECT_EQ(Columns(screen, 15, 53, 80), "( Morvo -  Tel 0555 012345 )");
}

TEST_P(TitleInLanguageTest, KeepsTheBoxesColumnsAndColoursOfTheOriginal) {
  // The second drawing is handed over as a function, not as a finished screen, so that it takes
  // place inside Original.
  EXPECT_TRUE(testing::SameLayout(TitleWithMenuFrame(), testing::Original(TitleWithMenuFrame)));
}

// Every TEST_P of the suite runs once for each value of Languages(), and LanguageName gives each
// run its name.
INSTANTIATE_TEST_SUITE_P(Languages, TitleInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
