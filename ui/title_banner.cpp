#include "ui/title_banner.h"

#include <array>
#include <string>
#include <string_view>

#include "core/code_page.h"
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
std::array<std::string, 15> LargeBoxRows(std::string_view format) {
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
      "│ │" + FormatLine(format) + "│ │",
      "│ └──────────────────────┘ │",
      "│         by TONGEN        │",
      "╘══════════════════════════╛",
      "sono graditi i suggerimenti.",
      std::string(kContactLine),
  };
}

void DrawLargeBox(Screen& screen, std::string_view format) {
  const auto rows = LargeBoxRows(format);
  for (int row = 1; row <= 15; ++row) {
    screen.PrintAt(row, 26, Cp437FromUtf8(std::string(27, ' ') + rows[row - 1]));
  }
}

void DrawInnerBox(Screen& screen, std::string_view format) {
  UseColours(screen, ColourRole::kBlinkingFrame);
  screen.PrintAt(7, 55, Cp437FromUtf8("┌──────────────────────┐"));
  for (int row = 8; row <= 10; ++row)
    screen.PrintAt(row, 55, Cp437FromUtf8("│                      │"));
  screen.PrintAt(11, 55, Cp437FromUtf8("└──────────────────────┘"));
  UseColours(screen, ColourRole::kPlain);
  screen.PrintAt(8, 56, Cp437FromUtf8(" converte i files TXT "));
  screen.PrintAt(9, 56, Cp437FromUtf8("   in files musicali  "));
  screen.PrintAt(10, 56, Cp437FromUtf8(FormatLine(format)));
}

void DrawGreenLogo(Screen& screen) {
  UseColours(screen, ColourRole::kLogo);
  for (int row = 2; row <= 4; ++row) screen.PrintAt(row, 58, Cp437FromUtf8(kLogo[row - 2]));
}

void DrawInformationBox(Screen& screen) {
  UseColours(screen, ColourRole::kPlain);
  screen.PrintAt(17, 1, Cp437FromUtf8("╒══════════════════════════╕"));
  screen.PrintAt(18, 1, Cp437FromUtf8("│                          │"));
  screen.PrintAt(19, 1, Cp437FromUtf8("│ Il menu è previsto fino a│"));
  screen.PrintAt(20, 1, Cp437FromUtf8("│ 100 files.               │"));
  screen.PrintAt(21, 1, Cp437FromUtf8("│                          │"));
  screen.PrintAt(22, 1, Cp437FromUtf8("╘══════════════════════════╛"));
}

}  // namespace

std::string FormatLine(std::string_view format) {
  constexpr std::size_t kCells = 22;
  const std::string text = "formato " + std::string(format);
  if (text.size() >= kCells) return text.substr(0, kCells);
  // The odd blank goes to the left, as in "      formato MID     ".
  const std::size_t left = (kCells - text.size() + 1) / 2;
  return std::string(left, ' ') + text + std::string(kCells - text.size() - left, ' ');
}

void DrawTitleBanner(Screen& screen, std::string_view format) {
  screen.Clear();
  DrawLargeBox(screen, format);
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
  if (rows > 10) screen.PrintAt(15, 1, Cp437FromUtf8("Scegli con < ↑ ↓ > e premi INVIO"));
  UseColours(screen, ColourRole::kPlain);
}

void ShowChosenFile(Screen& screen, std::string_view name) {
  UseColours(screen, ColourRole::kChosenFile);
  screen.PrintAt(5, 5, Cp437FromName(name));
  UseColours(screen, ColourRole::kPlain);
}

}  // namespace morsemid
