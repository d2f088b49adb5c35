#include "ui/speed_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "console/number_entry.h"
#include "core/program_end.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

// The box of the unit choice: seven rows printed from column 5; the right-hand
// field of rows 3 and 4 (columns 60 to 76) holds the two units.
constexpr std::array<std::string_view, 7> kBox = {
    "┌─────────────────────────────────────────────────────┬─────────────────┐",
    "│ Il file scelto verrà memorizzato in formato MIDI    │                 │",
    "│ E' possibile indicare la velocità di riproduzione   │ Caratteri p.m.  │",
    "│ in Caratteri per minuto o in Word per minuto        │ Word per min.   │",
    "├─────────────────────────────────────────────────────┴─────────────────┤",
    "│                               Velocità desiderata:                    │",
    "└───────────────────────────────────────────────────────────────────────┘",
};
constexpr int kBoxColumn = 5;

// The box's first row with the format named in it, padded with blanks to
// the width of the row's field.
std::string FormatRow(std::string_view format) {
  std::string row = "│ Il file scelto verrà memorizzato in formato " + std::string(format);
  // 54 cells up to the field's edge; each character is one cell, however
  // many bytes of UTF-8 it takes.
  std::size_t cells = 0;
  for (const char byte : row) cells += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  if (cells < 54) row += std::string(54 - cells, ' ');
  return row + "│                 │";
}

// The units in the order of the choice, where they stand in the box.
constexpr std::array<std::string_view, 2> kUnitChoices = {
    " Caratteri p.m.  ",
    " Word per min.   ",
};
constexpr int kChoiceColumn = 60;
constexpr int kFirstChoiceRow = 3;

// The unit as the entry line and the message for a speed too high name it.
std::string_view UnitName(SpeedUnit unit) { return unit == SpeedUnit::kWpm ? "WPM" : "CPM"; }

// " ( 2÷20 ) ": the accepted speeds, after the unit on the entry line.
std::string RangeHint(const SpeedLimits::Range& range) {
  return " ( " + std::to_string(range.lowest) + "÷" + std::to_string(range.highest) + " ) ";
}

// "Velocità da 2 a 20 WPM": the message for a speed too high.
std::string TooHigh(SpeedUnit unit, const SpeedLimits::Range& range) {
  return "Velocità da " + std::to_string(range.lowest) + " a " + std::to_string(range.highest) +
         " " + std::string(UnitName(unit));
}

// The entry line, inside the box's sixth row.
constexpr int kEntryRow = 6;
constexpr int kEntryColumn = 58;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

void DrawUnitChoice(Screen& screen, int selected, std::string_view format) {
  UseColours(screen, ColourRole::kPlain);
  for (int row = 1; row <= static_cast<int>(kBox.size()); ++row) {
    screen.MoveCursor(row, kBoxColumn);
    const std::string text = row == 2 ? FormatRow(format) : std::string(kBox[row - 1]);
    screen.PrintText(Cp437FromUtf8(text), true);
  }
  for (int entry = 1; entry <= 2; ++entry) {
    screen.PrintAt(kFirstChoiceRow + entry - 1, kChoiceColumn,
                   Cp437FromUtf8(kUnitChoices[entry - 1]));
  }
  UseColours(screen, ColourRole::kHighlight);
  screen.PrintAt(kFirstChoiceRow + selected - 1, kChoiceColumn,
                 Cp437FromUtf8(kUnitChoices[selected - 1]));
  UseColours(screen, ColourRole::kPlain);
}

// What a key means to the unit choice. The scan code decides first, so
// the keypad's 8 and 2 (Up and Down with Num Lock on) move the highlight.
std::uint8_t MeaningOf(Key key) {
  if (key.scan_code == scan::kUp) return '-';
  if (key.scan_code == scan::kDown) return '+';
  return key.character;
}

// The next highlighted entry, 1 or 2, wrapping around.
int Step(int selected, int by) { return (selected - 1 + by + 2) % 2 + 1; }

// Reads one number on the entry line; the cursor ends below it.
int ReadEntry(Console& console, SpeedUnit unit, const SpeedLimits::Range& range) {
  Screen& screen = console.screen();
  screen.MoveCursor(kEntryRow, kEntryColumn);
  UseColours(screen, ColourRole::kUnitName);
  std::string shown_unit = " ";
  shown_unit += UnitName(unit);
  screen.PrintText(shown_unit);
  UseColours(screen, ColourRole::kRangeHint);
  screen.PrintText(Cp437FromUtf8(RangeHint(range)));
  UseColours(screen, ColourRole::kTypedEntry);
  const int value = ReadNumber(console);
  UseColours(screen, ColourRole::kPlain);
  return value;
}

// A speed too high: the unit's limits alone on a cleared screen.
void ShowLimits(Screen& screen, SpeedUnit unit, const SpeedLimits::Range& range) {
  screen.Clear();
  screen.PrintText(Cp437FromUtf8(TooHigh(unit, range)), true);
}

}  // namespace

SpeedUnit ChooseSpeedUnit(Console& console, std::string_view format) {
  Screen& screen = console.screen();
  int selected = 1;
  for (;;) {
    DrawUnitChoice(screen, selected, format);
    const std::uint8_t meaning = MeaningOf(console.ReadKey());
    if (meaning == '+') selected = Step(selected, 1);
    if (meaning == '-') selected = Step(selected, -1);
    if (meaning == kEnter) return static_cast<SpeedUnit>(selected);
    if (meaning == kEscape) {
      screen.Clear();
      throw ProgramEnd{kExitNormal};
    }
  }
}

SpeedChoice ReadSpeed(Console& console, const SpeedLimits& limits, std::string_view format) {
  for (;;) {
    const SpeedUnit unit = ChooseSpeedUnit(console, format);
    const SpeedLimits::Range& range = limits.Of(unit);
    for (;;) {
      const int value = ReadEntry(console, unit, range);
      if (value < range.lowest) break;  // back to the unit choice
      if (value <= range.highest) return {unit, value};
      ShowLimits(console.screen(), unit, range);
    }
  }
}

}  // namespace morsemid
