#include "ui/drill/drill_screen.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

constexpr int kColumn = 2;
constexpr int kLastColumn = 79;
constexpr int kAnswersRow = 10;
constexpr int kAnswerRows = 11;     // rows 10 to 20
constexpr int kAnswerWidth = 11;    // "E  0.23 s" and two blanks
constexpr int kAnswersAcross = 7;   // 77 cells from column 2
constexpr int kHistoryRow = 22;
constexpr int kKeyRow = 23;

void DrawTitle(Screen& screen, std::string_view title) {
  UseColours(screen, ColourRole::kPlain);
  screen.Clear();
  screen.ShowCursor(false);
  UseColours(screen, ColourRole::kCopyTitle);
  screen.PrintAt(1, 1, std::string(title));
  UseColours(screen, ColourRole::kPlain);
}

// The answers in a grid from row 10, the newest last: the last that fit.
void DrawAnswers(Screen& screen, const std::vector<DrillShownAnswer>& answers) {
  const std::size_t fit = static_cast<std::size_t>(kAnswerRows * kAnswersAcross);
  const std::size_t first = answers.size() > fit ? answers.size() - fit : 0;
  // Whole rows scroll away: the grid starts at a row's first place.
  const std::size_t start = first - first % kAnswersAcross + (first % kAnswersAcross ? kAnswersAcross : 0);
  for (std::size_t i = start; i < answers.size(); ++i) {
    const int place = static_cast<int>(i - start);
    const int row = kAnswersRow + place / kAnswersAcross;
    const int column = kColumn + (place % kAnswersAcross) * kAnswerWidth;
    const DrillShownAnswer& answer = answers[i];
    UseColours(screen, answer.right ? ColourRole::kPlain : ColourRole::kCopyMissed);
    screen.PrintAt(row, column, FittedCp437(answer.sign, 3) + Cp437FromUtf8(AnswerTimeText(answer.milliseconds)));
  }
  UseColours(screen, ColourRole::kPlain);
}

// "Q 820 ms  Y 700 ms": as many as fit on the row after the label.
std::string ListText(const std::vector<std::pair<std::string, int>>& list, int from, bool times) {
  std::string text;
  for (const auto& [sign, figure] : list) {
    const std::string item = sign + " " + (times ? AnswerTimeText(figure) : std::to_string(figure));
    if (from + CellsOf(text) + CellsOf(item) > kLastColumn) break;
    text += item + "  ";
  }
  return text;
}

void DrawList(Screen& screen, int row, std::string_view label, int label_width,
              const std::vector<std::pair<std::string, int>>& list, bool times, ColourRole role) {
  screen.PrintAt(row, kColumn, ScreenText(label, label_width));
  if (list.empty()) {
    screen.PrintText(ScreenText("nessuno"));
    return;
  }
  UseColours(screen, role);
  screen.PrintText(Cp437FromUtf8(ListText(list, kColumn + label_width, times)));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace

std::string AnswerTimeText(int milliseconds) {
  const int hundredths = (std::max(milliseconds, 0) + 5) / 10;
  std::string text = std::to_string(hundredths / 100) + ".";
  text += static_cast<char>('0' + hundredths / 10 % 10);
  text += static_cast<char>('0' + hundredths % 10);
  return text + " s";
}

void DrawDrill(Screen& screen, const DrillView& view) {
  // TRANSLATORS: the title bar of the drill of single signs, centred on 80 cells.
  DrawTitle(screen, ScreenText("ESERCIZIO DI SEGNI CONTRO IL TEMPO", Screen::kColumns, Alignment::kCentre));
  const std::string number = std::to_string(view.number);
  // TRANSLATORS: row 3 of the drill: the sign's number of how many, its
  // speed and the right answers so far; the first without a count.
  screen.PrintAt(3, kColumn,
                 view.count > 0
                     ? ScreenText("Segno %s di %s   %s WPM   giusti %s",
                                  {number, std::to_string(view.count), std::to_string(view.wpm),
                                   std::to_string(view.right)})
                     : ScreenText("Segno %s   %s WPM   giusti %s",
                                  {number, std::to_string(view.wpm), std::to_string(view.right)}));
  screen.PrintAt(5, kColumn, ScreenText("Scrivi ogni segno appena lo riconosci."));
  if (view.missed) {
    UseColours(screen, ColourRole::kCopyMissed);
    // TRANSLATORS: row 7 after a miss: the right sign, then what was typed.
    screen.PrintAt(7, kColumn,
                   ScreenText("Sbagliato: era %s, non %s. Riascoltalo e scrivilo.",
                              {view.missed->first, view.missed->second}));
    UseColours(screen, ColourRole::kPlain);
  } else if (!view.answers.empty()) {
    const DrillShownAnswer& last = view.answers.back();
    // TRANSLATORS: row 7: the last sign answered right and its time ("0.23 s").
    screen.PrintAt(7, kColumn,
                   ScreenText("Giusto: %s in %s", {last.sign, AnswerTimeText(last.milliseconds)}));
  }
  DrawAnswers(screen, view.answers);
  UseColours(screen, ColourRole::kHint);
  screen.PrintAt(kKeyRow, kColumn, ScreenText("Esc: finisci l'esercizio."));
  UseColours(screen, ColourRole::kPlain);
}

void DrawDrillReport(Screen& screen, const DrillReport& report) {
  // TRANSLATORS: the title bar of the drill's result, centred on 80 cells.
  DrawTitle(screen, ScreenText("RISULTATO DELL'ESERCIZIO", Screen::kColumns, Alignment::kCentre));
  screen.PrintAt(3, kColumn,
                 ScreenText("Precisione: %s %% (%s segni giusti su %s)",
                            {std::to_string(report.percent), std::to_string(report.right),
                             std::to_string(report.signs)}));
  screen.PrintAt(4, kColumn,
                 ScreenText("Velocità: da %s WPM a %s WPM",
                            {std::to_string(report.start_wpm), std::to_string(report.end_wpm)}));
  screen.PrintAt(5, kColumn,
                 ScreenText("Tempo mediano di risposta: %s", {AnswerTimeText(report.median_milliseconds)}));
  // TRANSLATORS: 28 cells, before the slowest signs with their median times.
  DrawList(screen, 7, MessageId("Segni più lenti:"), 28, report.slowest, true, ColourRole::kCopyConfused);
  DrawList(screen, 8, MessageId("Segni sbagliati più spesso:"), 28, report.missed, false, ColourRole::kCopyMissed);
  DrawAnswers(screen, report.answers);
  if (report.history_unwritten) {
    screen.PrintAt(kHistoryRow, kColumn,
                   ScreenText("Lo storico non è stato scritto: il motivo appare all'uscita."));
  }
  UseColours(screen, ColourRole::kHint);
  screen.PrintAt(kKeyRow, kColumn, ScreenText("Premi un tasto per finire."));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace morsemid
