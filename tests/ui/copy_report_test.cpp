/*
 * Draws reports of a checked copy on a text screen and reads the cells back for their letters,
 * places and colours. A report is filled by hand, DrawCopyReport puts it on a fresh Screen, and
 * Columns, Trimmed and At pick out what is compared. The plain tests pin the layout, with the text
 * sent above the copy in pairs of rows. The parameterised tests run once per language and also
 * hold the layout against the screen testing::Original gives for the same drawing function.
 */
#include "ui/copy/copy_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_language.h"
#include "support/screen_text.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

using testing::Columns;
using testing::Trimmed;

using Word = std::vector<ReportSign>;

// Makes a word copied without a mistake: each character stands both as the sign sent and as the
// sign copied, and the mark keeps its default.
Word RightWord(std::string_view text) {
  Word word;
  for (const char c : text) word.push_back({std::string(1, c), std::string(1, c)});
  return word;
}

// THE QUICK BROWN FOX copied as THE QUCK GREEN FOX.
CopyReport FoxReport() {
  CopyReport report;
  report.words.push_back(RightWord("THE"));
  Word quick = RightWord("QUICK");
  // A missed sign has an empty copied half; an extra one, as the S below, has an empty sent half.
  // The screen fills the empty half with an underscore, so that the two rows stay aligned.
  quick[2] = {"I", "", ReportMark::kMissed};
  report.words.push_back(quick);
  report.words.push_back({{"B", "G", ReportMark::kConfused},
                          {"R", "R"},
                          {"O", "E", ReportMark::kConfused},
                          {"W", "E", ReportMark::kConfused},
                          {"N", "N"}});
  report.words.push_back(RightWord("FOX"));
  report.words.push_back({{"", "S", ReportMark::kExtra}});
  report.percent = 75;
  // 16 is the 3 + 5 + 5 + 3 signs sent; I, B, O and W went wrong, which leaves 12, and 12 of 16 is
  // 75 %. The extra S counts in neither number.
  report.signs_right = 12;
  report.signs_in_text = 16;
  report.weakest = {{"B", 1}, {"I", 1}, {"O", 1}, {"W", 1}};
  return report;
}

TEST(CopyReportTest, TheTextAboveTheCopyPlaceByPlace) {
  Screen screen;
  DrawCopyReport(screen, FoxReport());
  EXPECT_EQ(Columns(screen, 5, 9, 31), "THE QUICK BROWN FOX _  ");
  EXPECT_EQ(Columns(screen, 6, 9, 31), "THE QU_CK GREEN FOX S  ");
  const auto colour_of = [&screen](int row, int column) {
    const Cell& cell = screen.At(row, column);
    return PcColours{cell.foreground, cell.background};
  };
  const auto is = [](PcColours a, ColourRole role) {
    return a.foreground == ColoursOf(role).foreground && a.background == ColoursOf(role).background;
  };
  EXPECT_TRUE(is(colour_of(5, 9), ColourRole::kPlain));
  EXPECT_TRUE(is(colour_of(6, 15), ColourRole::kCopyMissed));    // the I not copied
  EXPECT_TRUE(is(colour_of(5, 15), ColourRole::kCopyMissed));
  EXPECT_TRUE(is(colour_of(6, 19), ColourRole::kCopyConfused));  // G for B
  EXPECT_TRUE(is(colour_of(6, 20), ColourRole::kPlain));
  EXPECT_TRUE(is(colour_of(6, 29), ColourRole::kCopyExtra));     // S not sent
  EXPECT_EQ(Trimmed(Columns(screen, 19, 30, 79)), "B 1  I 1  O 1  W 1");
  EXPECT_EQ(Trimmed(screen.RowUtf8(17)), "");
  EXPECT_EQ(Trimmed(screen.RowUtf8(21)), "");  // no lesson
  EXPECT_EQ(Trimmed(screen.RowUtf8(22)), "");  // the history was written
}

TEST(CopyReportTest, WordsThatDoNotFitAreCounted) {
  CopyReport report;
  for (int i = 0; i < 60; ++i) report.words.push_back(RightWord("PARIS"));
  Screen screen;
  DrawCopyReport(screen, report);
  // Twelve words of five, a blank between them, fill a row's 71 cells;
  // four pairs of rows show 48.
  EXPECT_EQ(Trimmed(Columns(screen, 14, 9, 79)), Trimmed(Columns(screen, 5, 9, 79)));
  // The blank after the twelfth word would fall in column 80, outside the row, hence the - 1. Of
  // 60 words 48 are shown, and row 17 counts the other 12.
  EXPECT_EQ(Trimmed(Columns(screen, 5, 9, 79)).size(), 12u * 6 - 1);
  EXPECT_EQ(Trimmed(screen.RowUtf8(17)), std::string(8, ' ') + "... e altre 12 parole");
}

TEST(CopyReportTest, AWordWiderThanARowIsCutThere) {
  CopyReport report;
  report.words.push_back(RightWord("A"));
  // 90 signs do not fit even in an empty row: the word gets the pair at row 8 to itself and shows
  // its first 71 signs. B has no room beside it and goes on to row 11.
  report.words.push_back(RightWord(std::string(90, 'E')));
  report.words.push_back(RightWord("B"));
  Screen screen;
  DrawCopyReport(screen, report);
  EXPECT_EQ(Trimmed(Columns(screen, 5, 9, 80)), "A");
  EXPECT_EQ(Columns(screen, 8, 9, 80), std::string(71, 'E') + " ");
  EXPECT_EQ(Trimmed(Columns(screen, 11, 9, 80)), "B");
}

using CopyReportInLanguageTest = testing::InLanguage;

TEST_P(CopyReportInLanguageTest, TextsTakeTheCellsOfTheOriginals) {
  // The drawing is a function, not a finished screen, because Original has to run it again to get
  // the screen to compare with.
  const auto draw = [] {
    CopyReport report = FoxReport();
    report.next_lesson = {{90, 5}};
    report.history_unwritten = true;
    Screen screen;
    DrawCopyReport(screen, report);
    return screen;
  };
  const Screen screen = draw();
  EXPECT_EQ(Trimmed(screen.RowUtf8(1)), Expected(std::string(30, ' ') + "RISULTATO DELLA COPIA",
                                                 std::string(32, ' ') + "COPY CHECK RESULT"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(" Precisione: 75 % (12 segni giusti su 16)",
                                                 " Accuracy: 75 % (12 of 16 signs right)"));
  EXPECT_EQ(Columns(screen, 5, 2, 7), Expected("Testo ", "Text  "));
  EXPECT_EQ(Columns(screen, 6, 2, 7), Expected("Copia ", "Copy  "));
  // The label is padded to 28 cells in both languages, so the signs after it begin at column 30
  // either way.
  EXPECT_EQ(Columns(screen, 19, 2, 29),
            Expected("Segni sbagliati più spesso: ", "Signs most often wrong:     "));
  EXPECT_EQ(Trimmed(screen.RowUtf8(21)), Expected(" Almeno 90 %: passa alla lezione 5 di Koch.",
                                                  " 90 % or more: go on to Koch lesson 5."));
  EXPECT_EQ(Trimmed(screen.RowUtf8(22)),
            Expected(" Lo storico non è stato scritto: il motivo appare all'uscita.",
                     " The history was not written: the reason is shown at exit."));
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)),
            Expected(" Premi un tasto per finire.", " Press a key to end."));
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

TEST_P(CopyReportInLanguageTest, NothingWrong) {
  const auto draw = [] {
    CopyReport report;
    report.words.push_back(RightWord("SOS"));
    report.percent = 100;
    report.signs_right = report.signs_in_text = 3;
    Screen screen;
    DrawCopyReport(screen, report);
    return screen;
  };
  const Screen screen = draw();
  EXPECT_EQ(Trimmed(Columns(screen, 19, 2, 79)),
            Expected("Segni sbagliati più spesso: nessuno", "Signs most often wrong:     none"));
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
}

// A Koch lesson the history reached: row 21 says which lesson comes next,
// in place of the suggestion.
TEST_P(CopyReportInLanguageTest, TheLessonComing) {
  using Coming = CopyReport::ComingLesson;
  // The wording turns on the signs added and on the last field: new signs name the next lesson, no
  // signs mean the same lesson again with its percentage and groups, and the field set says that
  // the last lesson is passed.
  const struct {
    Coming coming;
    const char* italian;
    const char* english;
  } cases[] = {
      {{7, "A", 90, 25, false}, " Prossima lezione: 7, aggiunge A", " Lesson 7 next: adds A"},
      {{6, "", 85, 25, false}, " Prossima lezione: ancora la 6; si passa con il 85 % di almeno 25 gruppi.",
       " Lesson 6 again next: 85 % of at least 25 groups moves on."},
      {{40, "", 90, 25, true}, " Lezione 40 superata: è l'ultima, e si ripete.",
       " Lesson 40 passed: the last one, again next."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.italian);
    const auto draw = [&c] {
      CopyReport report = FoxReport();
      report.coming = c.coming;
      report.next_lesson = {{90, 5}};  // the coming lesson is said instead
      Screen screen;
      DrawCopyReport(screen, report);
      return screen;
    };
    const Screen screen = draw();
    EXPECT_EQ(Trimmed(screen.RowUtf8(21)), Expected(c.italian, c.english));
    EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw)));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CopyReportInLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
