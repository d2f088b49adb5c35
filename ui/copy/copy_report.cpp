#include "ui/copy/copy_report.h"

#include <algorithm>
#include <string_view>

#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

constexpr int kLabelColumn = 2;
constexpr int kLabelWidth = 6;
// Column 9, which leaves 71 cells for words up to column 79.
constexpr int kWordsColumn = kLabelColumn + kLabelWidth + 1;
constexpr int kLastColumn = 79;
constexpr int kFirstPairRow = 5;
constexpr int kPairs = 4;          // rows 5-6, 8-9, 11-12, 14-15
constexpr int kMoreRow = 17;
constexpr int kWeakestRow = 19;
constexpr int kWeakestLabelWidth = 28;
constexpr int kLessonRow = 21;
constexpr int kHistoryRow = 22;
constexpr int kKeyRow = 23;

ColourRole RoleOf(ReportMark mark) {
  switch (mark) {
    case ReportMark::kConfused: return ColourRole::kCopyConfused;
    case ReportMark::kMissed: return ColourRole::kCopyMissed;
    case ReportMark::kExtra: return ColourRole::kCopyExtra;
    case ReportMark::kRight: break;
  }
  return ColourRole::kPlain;
}

int WidthOf(const ReportSign& sign) {
  // The minimum of 1 gives a place a cell even when both strings are empty. A sent sign of three
  // cells with nothing copied is 3 wide.
  return std::max({CellsOf(sign.sent), CellsOf(sign.copied), 1});
}

int WidthOf(const std::vector<ReportSign>& word) {
  int width = 0;
  for (const ReportSign& sign : word) width += WidthOf(sign);
  return width;
}

// A sign in its place's cells, "_" for none.
std::string PlaceText(const std::string& sign, int width) {
  // A gap is filled over its full width, so a missing sign of three cells shows as "___" and the
  // signs after it stay aligned.
  return FittedCp437(sign.empty() ? std::string(static_cast<std::size_t>(width), '_') : sign,
                     width);
}

void DrawWord(Screen& screen, int row, int column, const std::vector<ReportSign>& word) {
  for (const ReportSign& sign : word) {
    const int width = WidthOf(sign);
    if (column + width - 1 > kLastColumn) break;  // a word wider than the row is cut
    UseColours(screen, RoleOf(sign.mark));
    screen.PrintAt(row, column, PlaceText(sign.sent, width));
    screen.PrintAt(row + 1, column, PlaceText(sign.copied, width));
    column += width;
  }
  UseColours(screen, ColourRole::kPlain);
}

// The words in pairs of rows, as many as fit; returns how many are left.
std::size_t DrawWords(Screen& screen, const std::vector<std::vector<ReportSign>>& words) {
  std::size_t next = 0;
  for (int pair = 0; pair < kPairs && next < words.size(); ++pair) {
    // Each pair takes two rows and leaves a blank one below it.
    const int row = kFirstPairRow + 3 * pair;
    // TRANSLATORS: the labels of the text's row and the copy's, 6 cells.
    screen.PrintAt(row, kLabelColumn, ScreenText("Testo", kLabelWidth));
    screen.PrintAt(row + 1, kLabelColumn, ScreenText("Copia", kLabelWidth));
    int column = kWordsColumn;
    while (next < words.size()) {
      // A 40-cell word fills columns 9 to 48 and the next starts at 50; there 30 cells end exactly
      // at 79 and fit, while 31 go to the next pair.
      const int width = WidthOf(words[next]);
      // A word wider than a whole row stands alone on its row, cut.
      if (column + width - 1 > kLastColumn && column > kWordsColumn) break;
      DrawWord(screen, row, column, words[next]);
      // The full width is added even when DrawWord cut the word, which takes the column past 79
      // and ends the row. The cut word counts as drawn, not as left over.
      column += width + 1;
      ++next;
      if (column > kLastColumn) break;
    }
  }
  return words.size() - next;
}

void DrawWeakest(Screen& screen, const std::vector<std::pair<std::string, int>>& weakest) {
  // TRANSLATORS: 28 cells (kWeakestLabelWidth), before the signs most often wrong.
  screen.PrintAt(kWeakestRow, kLabelColumn, ScreenText("Segni sbagliati più spesso:", kWeakestLabelWidth));
  if (weakest.empty()) {
    screen.PrintText(ScreenText("nessuno"));
    return;
  }
  std::string list;
  for (const auto& [sign, times] : weakest) {
    std::string item = sign + " " + std::to_string(times);
    // The list starts at column 30, so an item is added only if it ends by column 78: one of 4
    // cells needs a list of at most 45. Stopping at the first that does not fit keeps the most
    // frequent ones. CellsOf is needed because an accented letter has more bytes than cells.
    if (kLabelColumn + kWeakestLabelWidth + CellsOf(list) + CellsOf(item) > kLastColumn) break;
    list += item + "  ";
  }
  UseColours(screen, ColourRole::kCopyConfused);
  screen.PrintText(Cp437FromUtf8(list));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace

void DrawCopyReport(Screen& screen, const CopyReport& report) {
  UseColours(screen, ColourRole::kPlain);
  screen.Clear();
  screen.ShowCursor(false);
  UseColours(screen, ColourRole::kCopyTitle);
  // TRANSLATORS: the title bar of the copy check's result, centred on 80 cells.
  screen.PrintAt(1, 1, ScreenText("RISULTATO DELLA COPIA", Screen::kColumns, Alignment::kCentre));
  UseColours(screen, ColourRole::kPlain);
  screen.PrintAt(3, kLabelColumn,
                 ScreenText("Precisione: %s %% (%s segni giusti su %s)",
                            {std::to_string(report.percent), std::to_string(report.signs_right),
                             std::to_string(report.signs_in_text)}));
  if (report.ended_early) {
    // TRANSLATORS: row 4 of the result when Enter ended the copy before the
    // text's end, with the time heard and the whole ("0:03 / 0:05").
    screen.PrintAt(4, kLabelColumn,
                   ScreenText("Interrotta a %s: conta solo ciò che è suonato.",
                              {PlayedTimeText(*report.ended_early)}));
  }
  if (const std::size_t left = DrawWords(screen, report.words); left > 0) {
    screen.PrintAt(kMoreRow, kWordsColumn, ScreenText("... e altre %s parole", {std::to_string(left)}));
  }
  DrawWeakest(screen, report.weakest);
  if (report.coming) {
    const CopyReport::ComingLesson& coming = *report.coming;
    const std::string lesson = std::to_string(coming.lesson);
    std::string text;
    if (coming.last_passed) {
      // TRANSLATORS: row 21 after a copy that passed the last Koch lesson.
      text = ScreenText("Lezione %s superata: è l'ultima, e si ripete.", {lesson});
    } else if (!coming.adds.empty()) {
      // TRANSLATORS: row 21 after a copy that passed a Koch lesson: the
      // next lesson and the sign it adds.
      text = ScreenText("Prossima lezione: %s, aggiunge %s", {lesson, coming.adds});
    } else {
      // TRANSLATORS: row 21 after a copy that did not pass a Koch lesson:
      // the same lesson, and the accuracy of how many groups passes it.
      text = ScreenText("Prossima lezione: ancora la %s; si passa con il %s %% di almeno %s gruppi.",
                        {lesson, std::to_string(coming.pass_percent), std::to_string(coming.groups)});
    }
    UseColours(screen, ColourRole::kHint);
    screen.PrintAt(kLessonRow, kLabelColumn, text);
    UseColours(screen, ColourRole::kPlain);
  } else if (report.next_lesson) {
    UseColours(screen, ColourRole::kHint);
    screen.PrintAt(kLessonRow, kLabelColumn,
                   ScreenText("Almeno %s %%: passa alla lezione %s di Koch.",
                              {std::to_string(report.next_lesson->first),
                               std::to_string(report.next_lesson->second)}));
    UseColours(screen, ColourRole::kPlain);
  }
  if (report.history_unwritten) {
    screen.PrintAt(kHistoryRow, kLabelColumn,
                   ScreenText("Lo storico non è stato scritto: il motivo appare all'uscita."));
  }
  UseColours(screen, ColourRole::kHint);
  screen.PrintAt(kKeyRow, kLabelColumn, ScreenText("Premi un tasto per finire."));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace morsemid
