/*
 * Checks the two screens of a sign drill, the one shown while it runs and the report at its end,
 * by drawing views filled by hand and reading the cells back. Answers supplies answers whose times
 * and misses follow from their index, so an expected row can be worked out, and a full grid shows
 * which answers are left. The language tests build their screens through functions that
 * testing::Original can call again for the layout to compare with.
 */
#include "ui/drill/drill_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_language.h"
#include "support/screen_text.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

using testing::Columns;
using testing::Trimmed;

TEST(DrillScreenTest, AnswerTimesToTheHundredth) {
  // Halves of a hundredth go up: 4 ms gives 0.00, 5 gives 0.01 and 12345 gives 12.35. 995 carries
  // into the seconds, and a negative time is shown as zero.
  const std::pair<int, const char*> cases[] = {
      {0, "0.00 s"}, {4, "0.00 s"}, {5, "0.01 s"}, {234, "0.23 s"}, {995, "1.00 s"}, {12345, "12.35 s"}, {-3, "0.00 s"}};
  for (const auto& [milliseconds, text] : cases) EXPECT_EQ(AnswerTimeText(milliseconds), text) << milliseconds;
}

std::vector<DrillShownAnswer> Answers(int count) {
  std::vector<DrillShownAnswer> answers;
  // Answer i takes 100 + i ms, and each tenth one is a missed Q among right Es: index 9 is a Q at
  // 109 ms.
  for (int i = 0; i < count; ++i) answers.push_back({i % 10 == 9 ? "Q" : "E", i % 10 != 9, 100 + i});
  return answers;
}

// The answers fill the grid from row 10, seven a row; once it is full the
// oldest rows give way, so that the newest always shows; a miss is in the
// miss's colour.
TEST(DrillScreenTest, AnswersInTheirGridTheNewestLast) {
  Screen screen;
  DrillView view;
  view.answers = Answers(10);
  DrawDrill(screen, view);
  // A cell of the grid is 11 columns wide. 100 to 104 ms show as 0.10 s and 105 is the first to
  // round up to 0.11, so the last two of the row differ.
  EXPECT_EQ(Trimmed(screen.RowUtf8(10)), " E  0.10 s  E  0.10 s  E  0.10 s  E  0.10 s  E  0.10 s  E  0.11 s  E  0.11 s");
  EXPECT_EQ(Trimmed(screen.RowUtf8(11)), " E  0.11 s  E  0.11 s  Q  0.11 s");
  // The tenth answer is the third on the second row, so its column is 2 + 2 * 11 = 24.
  EXPECT_EQ(screen.At(11, 24).foreground, ColoursOf(ColourRole::kCopyMissed).foreground);
  EXPECT_EQ(screen.At(11, 2).foreground, ColoursOf(ColourRole::kPlain).foreground);

  // 80 answers need 12 rows, and rows 10 to 20 are 11. A whole row is dropped, not just three
  // answers, which leaves 73 with three on the last row. The screen is the one drawn before, so
  // this drawing must also replace the old cells.
  view.answers = Answers(80);  // 77 fit: the first row of seven is gone
  DrawDrill(screen, view);
  EXPECT_EQ(Columns(screen, 10, 2, 12), "E  0.11 s  ");  // the eighth answer, 107 ms
  EXPECT_EQ(Trimmed(screen.RowUtf8(19)), " E  0.17 s  E  0.17 s  E  0.17 s  E  0.17 s  E  0.17 s  E  0.18 s  E  0.18 s");
  EXPECT_EQ(Trimmed(screen.RowUtf8(20)), " E  0.18 s  E  0.18 s  Q  0.18 s");
  EXPECT_EQ(Trimmed(screen.RowUtf8(21)), "");
}

using DrillScreenInLanguageTest = testing::InLanguage;

TEST_P(DrillScreenInLanguageTest, DrillTakesTheCellsOfTheOriginals) {
  // Takes the settings and returns the drawing function. The inner lambda captures by value
  // because it is called after the outer one has returned.
  const auto draw = [](bool missed, int count) {
    return [missed, count] {
      DrillView view;
      view.number = 12;
      view.count = count;
      view.wpm = 23;
      view.right = 10;
      view.answers = Answers(11);
      if (missed) view.missed = {{"Q", "Y"}};
      Screen screen;
      DrawDrill(screen, view);
      return screen;
    };
  };
  const Screen screen = draw(false, 50)();
  EXPECT_EQ(Trimmed(screen.RowUtf8(1)), Expected(std::string(23, ' ') + "ESERCIZIO DI SEGNI CONTRO IL TEMPO",
                                                 std::string(21, ' ') + "DRILL OF SINGLE SIGNS AGAINST THE CLOCK"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(" Segno 12 di 50   23 WPM   giusti 10", " Sign 12 of 50   23 WPM   right 10"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)),
            Expected(" Scrivi ogni segno appena lo riconosci.", " Type each sign as soon as you know it."));
  EXPECT_EQ(Trimmed(screen.RowUtf8(7)), Expected(" Giusto: E in 0.11 s", " Right: E in 0.11 s"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)), Expected(" Esc: finisci l'esercizio.", " Esc: end the drill."));
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw(false, 50))));

  // With a count of 0 row 3 gives the number of the sign without a total. A miss takes row 7 from
  // the last answer and names the sign sent before the one typed.
  const Screen timed = draw(true, 0)();
  EXPECT_EQ(Trimmed(timed.RowUtf8(3)), Expected(" Segno 12   23 WPM   giusti 10", " Sign 12   23 WPM   right 10"));
  EXPECT_EQ(Trimmed(timed.RowUtf8(7)), Expected(" Sbagliato: era Q, non Y. Riascoltalo e scrivilo.",
                                                " Wrong: it was Q, not Y. Hear it again, type it."));
  EXPECT_EQ(timed.At(7, 2).foreground, ColoursOf(ColourRole::kCopyMissed).foreground);
  EXPECT_TRUE(testing::SameLayout(timed, testing::Original(draw(true, 0))));
}

TEST_P(DrillScreenInLanguageTest, ReportTakesTheCellsOfTheOriginals) {
  const auto draw = [](bool with_misses) {
    return [with_misses] {
      DrillReport report;
      report.percent = 90;
      report.right = 9;
      report.signs = 10;
      report.start_wpm = 20;
      report.end_wpm = 21;
      report.median_milliseconds = 312;
      report.slowest = {{"Q", 820}, {"E", 300}};
      if (with_misses) report.missed = {{"Q", 1}};
      report.answers = Answers(10);
      // One switch sets both the misses and the history warning, so the second drawing below shows
      // rows 8 and 22 without either.
      report.history_unwritten = with_misses;
      Screen screen;
      DrawDrillReport(screen, report);
      return screen;
    };
  };
  const Screen screen = draw(true)();
  EXPECT_EQ(Trimmed(screen.RowUtf8(1)), Expected(std::string(28, ' ') + "RISULTATO DELL'ESERCIZIO",
                                                 std::string(34, ' ') + "DRILL RESULT"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(3)), Expected(" Precisione: 90 % (9 segni giusti su 10)", " Accuracy: 90 % (9 of 10 signs right)"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(4)), Expected(" Velocità: da 20 WPM a 21 WPM", " Speed: from 20 WPM to 21 WPM"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(5)), Expected(" Tempo mediano di risposta: 0.31 s", " Median answer time: 0.31 s"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(7)), Expected(" Segni più lenti:            Q 0.82 s  E 0.30 s",
                                                 " Slowest signs:              Q 0.82 s  E 0.30 s"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(8)), Expected(" Segni sbagliati più spesso: Q 1", " Signs most often wrong:     Q 1"));
  EXPECT_EQ(Trimmed(screen.RowUtf8(10)).substr(0, 10), " E  0.10 s");
  EXPECT_EQ(Trimmed(screen.RowUtf8(22)),
            Expected(" Lo storico non è stato scritto: il motivo appare all'uscita.",
                     " The history was not written: the reason is shown at exit."));
  EXPECT_EQ(Trimmed(screen.RowUtf8(23)), Expected(" Premi un tasto per finire.", " Press a key to end."));
  EXPECT_TRUE(testing::SameLayout(screen, testing::Original(draw(true))));

  const Screen clean = draw(false)();
  EXPECT_EQ(Trimmed(clean.RowUtf8(8)), Expected(" Segni sbagliati più spesso: nessuno", " Signs most often wrong:     none"));
  EXPECT_EQ(Trimmed(clean.RowUtf8(22)), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, DrillScreenInLanguageTest, testing::Languages(), testing::LanguageName);

}  // namespace
}  // namespace morsemid
