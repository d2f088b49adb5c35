#include "ui/speed_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/code_page.h"
#include "console/number_entry.h"
#include "console/program_end.h"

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

// The units in the order of the choice, where they stand in the box.
constexpr std::array<std::string_view, 2> kUnitChoices = {
    " Caratteri p.m.  ",
    " Word per min.   ",
};
constexpr int kChoiceColumn = 60;
constexpr int kFirstChoiceRow = 3;

// The texts of the entry line and of the message for a speed too high.
struct UnitTexts {
  std::string_view name;
  std::string_view range_hint;
  std::string_view too_high;
};

constexpr UnitTexts kWpmTexts{" WPM", " ( 2÷20 ) ", "Velocità da 2 a 20 WPM"};
constexpr UnitTexts kCpmTexts{" CPM", " ( 10÷100 ) ", "Velocità da 10 a 100 CPM"};

const UnitTexts& TextsOf(SpeedUnit unit) { return unit == SpeedUnit::kWpm ? kWpmTexts : kCpmTexts; }

// The entry line, inside the box's sixth row.
constexpr int kEntryRow = 6;
constexpr int kEntryColumn = 58;

// Colours of the dialog, foreground on black.
constexpr int kPlain = 7;
constexpr int kUnitName = 15;
constexpr int kRangeHint = 11;
constexpr int kTyped = 14;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

void DrawUnitChoice(Screen& screen, int selected) {
  screen.SetColours(kPlain, 0);
  for (int row = 1; row <= static_cast<int>(kBox.size()); ++row) {
    screen.MoveCursor(row, kBoxColumn);
    screen.PrintText(Cp437FromUtf8(kBox[row - 1]), true);
  }
  for (int entry = 1; entry <= 2; ++entry) {
    screen.PrintAt(kFirstChoiceRow + entry - 1, kChoiceColumn,
                   Cp437FromUtf8(kUnitChoices[entry - 1]));
  }
  screen.SetColours(0, kPlain);
  screen.PrintAt(kFirstChoiceRow + selected - 1, kChoiceColumn,
                 Cp437FromUtf8(kUnitChoices[selected - 1]));
  screen.SetColours(kPlain, 0);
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
int ReadEntry(Console& console, SpeedUnit unit) {
  Screen& screen = console.screen();
  screen.MoveCursor(kEntryRow, kEntryColumn);
  screen.SetColours(kUnitName, 0);
  screen.PrintText(Cp437FromUtf8(TextsOf(unit).name));
  screen.SetColours(kRangeHint, 0);
  screen.PrintText(Cp437FromUtf8(TextsOf(unit).range_hint));
  screen.SetColours(kTyped, 0);
  const int value = ReadNumber(console);
  screen.SetColours(kPlain, 0);
  return value;
}

// A speed too high: the unit's limits alone on a cleared screen.
void ShowLimits(Screen& screen, SpeedUnit unit) {
  screen.Clear();
  screen.PrintText(Cp437FromUtf8(TextsOf(unit).too_high), true);
}

}  // namespace

SpeedUnit ChooseSpeedUnit(Console& console) {
  Screen& screen = console.screen();
  int selected = 1;
  for (;;) {
    DrawUnitChoice(screen, selected);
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

SpeedChoice ReadSpeed(Console& console) {
  for (;;) {
    const SpeedUnit unit = ChooseSpeedUnit(console);
    const SpeedRange range = RangeOf(unit);
    for (;;) {
      const int value = ReadEntry(console, unit);
      if (value < range.lowest) break;  // back to the unit choice
      if (value <= range.highest) return {unit, value};
      ShowLimits(console.screen(), unit);
    }
  }
}

}  // namespace morsemid
