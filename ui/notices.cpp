#include "ui/notices.h"

#include <string>

#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {

void ShowCompletionNotice(Screen& screen, std::string_view extension) {
  UseColours(screen, ColourRole::kNoticeBar);
  screen.MoveCursor(Screen::kRows, 1);
  // 80 blanks leave the cursor waiting at the end of row 25: no scroll.
  screen.PrintText(std::string(Screen::kColumns, ' '));
  screen.MoveCursor(Screen::kRows, 30);
  UseColours(screen, ColourRole::kNoticeText);
  // TRANSLATORS: as many cells as the original with the same extension.
  screen.PrintText(ScreenText("  Creato File.%s  ", {extension}));
  UseColours(screen, ColourRole::kPlain);
}

void ShowNoFilesNotice(Screen& screen) {
  UseColours(screen, ColourRole::kBlinkingFrame);
  screen.PrintAt(9, 30, Cp437FromUtf8("┌──────────────────┐"));
  screen.PrintAt(10, 30, Cp437FromUtf8("│                  │"));
  screen.PrintAt(11, 30, Cp437FromUtf8("└──────────────────┘"));
  UseColours(screen, ColourRole::kNoticeMessage);
  // TRANSLATORS: 18 cells, centred.
  screen.PrintAt(10, 31, ScreenText("Nessun  file.TXT", 18, Alignment::kCentre));
  UseColours(screen, ColourRole::kPlain);
}

void ShowErrorStopMessage(Screen& screen, std::string_view message) {
  screen.LineEnd();
  screen.PrintText(Cp437FromName(message), true);
  screen.LineEnd();
  screen.PrintText(ScreenText("Hit any key to return to system"));
}

}  // namespace morsemid
