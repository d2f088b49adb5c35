#include "ui/title_banner.h"

#include <array>
#include <string>
#include <string_view>

#include "console/code_page.h"

namespace morsemid {
namespace {

// Writes `utf8` (shown as code-page-437 glyphs) at row, column.
void WriteAt(Screen& screen, int row, int column, std::string_view utf8) {
  screen.MoveCursor(row, column);
  screen.PrintText(Cp437FromUtf8(utf8));
}

// The logo: the letters S, O, S, each followed by its point, in full and
// upper half blocks; 20 cells a row, the first and last blank.
constexpr std::array<std::string_view, 3> kLogo = {
    " █▀▀   █▀█   █▀▀    ",
    " ▀▀█   █ █   ▀▀█    ",
    " ▀▀▀ ▀ ▀▀▀ ▀ ▀▀▀ ▀  ",
};

// The contact line of row 15, 28 characters wide like the box above it.
constexpr std::string_view kContactLine = "( Morvo -  Tel 0555 012345 )";

// The large box: the 28 characters of rows 1 to 15 that follow the 27
// blanks written from column 26.
std::array<std::string, 15> LargeBoxRows() {
  return {
      "╒══════════════════════════╕",
      "│ by " + std::string(kLogo[0]) + "  │",
      "│    " + std::string(kLogo[1]) + "  │",
      "│    " + std::string(kLogo[2]) + "  │",
      "│                          │",
      "│     ( alias Morvo )      │",
      "│ ┌──────────────────────┐ │",
      "│ │  converte files .TXT │ │",
      "│ │   in files musicali  │ │",
      "│ │      formato MID     │ │",
      "│ └──────────────────────┘ │",
      "│         by TONGEN        │",
      "╘══════════════════════════╛",
      "sono graditi i suggerimenti.",
      std::string(kContactLine),
  };
}

void DrawLargeBox(Screen& screen) {
  const auto rows = LargeBoxRows();
  for (int row = 1; row <= 15; ++row) {
    WriteAt(screen, row, 26, std::string(27, ' ') + rows[row - 1]);
  }
}

void DrawInnerBox(Screen& screen) {
  screen.SetColours(23, 0);
  WriteAt(screen, 7, 55, "┌──────────────────────┐");
  for (int row = 8; row <= 10; ++row) WriteAt(screen, row, 55, "│                      │");
  WriteAt(screen, 11, 55, "└──────────────────────┘");
  screen.SetColours(7, 0);
  WriteAt(screen, 8, 56, " converte i files TXT ");
  WriteAt(screen, 9, 56, "   in files musicali  ");
  WriteAt(screen, 10, 56, "      formato MID     ");
}

void DrawGreenLogo(Screen& screen) {
  screen.SetForeground(2);
  for (int row = 2; row <= 4; ++row) WriteAt(screen, row, 58, kLogo[row - 2]);
}

void DrawInformationBox(Screen& screen) {
  screen.SetColours(7, 0);
  WriteAt(screen, 17, 1, "╒══════════════════════════╕");
  WriteAt(screen, 18, 1, "│                          │");
  WriteAt(screen, 19, 1, "│ Il menu è previsto fino a│");
  WriteAt(screen, 20, 1, "│ 100 files.               │");
  WriteAt(screen, 21, 1, "│                          │");
  WriteAt(screen, 22, 1, "╘══════════════════════════╛");
}

}  // namespace

void DrawTitleBanner(Screen& screen) {
  screen.Clear();
  DrawLargeBox(screen);
  DrawInnerBox(screen);
  DrawGreenLogo(screen);
  DrawInformationBox(screen);
}

void DrawMenuFrame(Screen& screen, int rows) {
  screen.SetColours(11, 0);
  WriteAt(screen, 1, 1, "╒══════════════════════════╕");
  for (int row = 2; row <= rows + 1; ++row) WriteAt(screen, row, 1, "│                          ▒");
  WriteAt(screen, rows + 1, 1, "╘══════════════════════════╛");
  screen.SetColours(14, 0);
  if (rows > 10) WriteAt(screen, 15, 1, "Scegli con < ↑ ↓ > e premi INVIO");
  screen.SetColours(7, 0);
}

}  // namespace morsemid
