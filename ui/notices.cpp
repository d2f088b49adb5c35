#include "ui/notices.h"

#include <string>

#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {

namespace {

constexpr int kNoticeColumn = 30;

// The grey bar across row 25, and the notice's colours for its text.
void StartNotice(Screen& screen) {
  UseColours(screen, ColourRole::kNoticeBar);
  screen.MoveCursor(Screen::kRows, 1);
  // 80 blanks leave the cursor waiting at the end of row 25: no scroll.
  screen.PrintText(std::string(Screen::kColumns, ' '));
  screen.MoveCursor(Screen::kRows, kNoticeColumn);
  UseColours(screen, ColourRole::kNoticeText);
}

}  // namespace

void ShowCompletionNotice(Screen& screen, std::string_view extension) {
  StartNotice(screen);
  // TRANSLATORS: as many cells as the original with the same extension.
  screen.PrintText(ScreenText("  Creato File.%s  ", {extension}));
  UseColours(screen, ColourRole::kPlain);
}

void ShowCompletionNotice(Screen& screen, std::string_view extension, std::string_view key_name) {
  StartNotice(screen);
  // TRANSLATORS: as many cells as the original with the same extension and
  // key file (the name of the file that holds the lesson's answer).
  constexpr std::string_view pattern = MessageId("  Creato File.%s, soluzione in %s  ");
  std::string text = ScreenText(pattern, {extension, key_name});
  // Up to the row's last cell, never past it: a longer name is cut.
  const int room = Screen::kColumns - kNoticeColumn + 1;
  if (static_cast<int>(text.size()) > room) text = ScreenText(pattern, {extension, key_name}, room);
  screen.PrintText(text);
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
