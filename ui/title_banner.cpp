#include "ui/title_banner.h"

#include <array>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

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
      "",  // the invitation, in the user's language
      std::string(kContactLine),
  };
}

// Rows 8 to 10 of the large box stand under the inner box, which covers
// them: only the rows around it show.
void DrawLargeBox(Screen& screen) {
  const auto rows = LargeBoxRows();
  for (int row = 1; row <= 15; ++row) {
    screen.PrintAt(row, 26, Cp437FromUtf8(std::string(27, ' ') + rows[row - 1]));
  }
  // TRANSLATORS: 28 cells, centred.
  screen.PrintAt(14, 53, ScreenText("sono graditi i suggerimenti.", Alignment::kCentre));
}

void DrawInnerBox(Screen& screen, std::string_view format) {
  UseColours(screen, ColourRole::kBlinkingFrame);
  screen.PrintAt(7, 55, Cp437FromUtf8("┌──────────────────────┐"));
  for (int row = 8; row <= 10; ++row)
    screen.PrintAt(row, 55, Cp437FromUtf8("│                      │"));
  screen.PrintAt(11, 55, Cp437FromUtf8("└──────────────────────┘"));
  UseColours(screen, ColourRole::kPlain);
  // Each line centred in the 22 cells inside the box.
  // TRANSLATORS: each of these three lines takes 22 cells, centred.
  screen.PrintAt(8, 56, ScreenText("converte i files TXT", 22, Alignment::kCentre));
  screen.PrintAt(9, 56, ScreenText("in files musicali", 22, Alignment::kCentre));
  screen.PrintAt(10, 56, FormatLine(format));
}

void DrawGreenLogo(Screen& screen) {
  UseColours(screen, ColourRole::kLogo);
  for (int row = 2; row <= 4; ++row) screen.PrintAt(row, 58, Cp437FromUtf8(kLogo[row - 2]));
}

void DrawInformationBox(Screen& screen) {
  UseColours(screen, ColourRole::kPlain);
  screen.PrintAt(17, 1, Cp437FromUtf8("╒══════════════════════════╕"));
  screen.PrintAt(18, 1, Cp437FromUtf8("│                          │"));
  // The note fills the 25 cells after the blank inside the box.
  const std::string edge = Cp437FromUtf8("│");
  // TRANSLATORS: two lines of one sentence, 25 cells each.
  screen.PrintAt(19, 1, edge + " " + ScreenText("Il menu è previsto fino a", 25) + edge);
  screen.PrintAt(20, 1, edge + " " + ScreenText("100 files.", 25) + edge);
  screen.PrintAt(21, 1, Cp437FromUtf8("│                          │"));
  screen.PrintAt(22, 1, Cp437FromUtf8("╘══════════════════════════╛"));
}

}  // namespace

std::string FormatLine(std::string_view format) {
  return ScreenText("formato %s", {format}, 22, Alignment::kCentre);
}

void DrawTitleBanner(Screen& screen, std::string_view format) {
  screen.Clear();
  DrawLargeBox(screen);
  DrawInnerBox(screen, format);
  DrawGreenLogo(screen);
  DrawInformationBox(screen);
}

void DrawMenuFrame(Screen& screen, int rows) {
  UseColours(screen, ColourRole::kMenuFrame);
  screen.PrintAt(1, 1, Cp437FromUtf8("╒══════════════════════════╕"));
  for (int row = 2; row <= rows + 1; ++row)
    screen.PrintAt(row, 1, Cp437FromUtf8("│                          ▒"));
  screen.PrintAt(rows + 1, 1, Cp437FromUtf8("╘══════════════════════════╛"));
  UseColours(screen, ColourRole::kHint);
  // TRANSLATORS: 32 cells.
  if (rows > 10) screen.PrintAt(15, 1, ScreenText("Scegli con < ↑ ↓ > e premi INVIO"));
  UseColours(screen, ColourRole::kPlain);
}

void ShowChosenFile(Screen& screen, std::string_view name) {
  UseColours(screen, ColourRole::kChosenFile);
  screen.PrintAt(5, 5, Cp437FromName(name));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace morsemid
