#include "ui/speed_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "console/number_entry.h"
#include "core/program_end.h"
#include "core/screen_language.h"
#include "ui/colour_role.h"

namespace morsemid {
namespace {

// The box of the unit choice: seven rows printed from column 5; the right-hand
// field of rows 3 and 4 (columns 60 to 76) holds the two units.
constexpr int kBoxColumn = 5;
constexpr int kBoxRows = 7;

// The units in the order of the choice, where they stand in the box: a
// blank, then the name in 16 cells.
constexpr std::array<std::string_view, 2> kUnitChoices = {
    // TRANSLATORS: the two units, 16 cells each.
    MessageId("Caratteri p.m."),
    MessageId("Word per min."),
};
constexpr int kChoiceColumn = 60;
constexpr int kFirstChoiceRow = 3;
constexpr int kUnitNameWidth = 16;

// A blank, then the name. (Appended rather than prefixed: GCC 12's
// -Wrestrict misjudges a literal put before a string in a Release build.)
std::string UnitChoice(int entry) {
  std::string choice(1, ' ');
  choice += ScreenText(kUnitChoices[entry - 1], kUnitNameWidth);
  return choice;
}

// The box's rows in code page 437. The note of rows 2 to 4 fills the 52
// cells after the blank left of the units; the prompt of row 6 ends with
// the blank before the entry line.
std::array<std::string, kBoxRows> BoxRows(std::string_view format) {
  constexpr int kNoteWidth = 52;
  const std::string bar = Cp437FromUtf8("│");
  const auto row = [&bar](const std::string& note, const std::string& field) {
    return bar + " " + note + bar + field + bar;
  };
  return {
      Cp437FromUtf8("┌─────────────────────────────────────────────────────┬─────────────────┐"),
      // TRANSLATORS: the three lines of the note take 52 cells each; %s is
      // the format's name (MIDI, WAV, MP3 ...). The other first line is for
      // a file only played, written nowhere.
      row(format.empty() ? ScreenText("Il file scelto verrà riprodotto", kNoteWidth)
                         : ScreenText("Il file scelto verrà memorizzato in formato %s", {format}, kNoteWidth),
          std::string(17, ' ')),
      row(ScreenText("E' possibile indicare la velocità di riproduzione", kNoteWidth),
          UnitChoice(1)),
      row(ScreenText("in Caratteri per minuto o in Word per minuto", kNoteWidth), UnitChoice(2)),
      Cp437FromUtf8("├─────────────────────────────────────────────────────┴─────────────────┤"),
      // TRANSLATORS: at most 20 cells, right-aligned before the entry.
      bar + ScreenText("Velocità desiderata:", 51, Alignment::kRight) + std::string(20, ' ') + bar,
      Cp437FromUtf8("└───────────────────────────────────────────────────────────────────────┘"),
  };
}

// The unit as the entry line and the message for a speed too high name it.
std::string_view UnitName(SpeedUnit unit) { return unit == SpeedUnit::kWpm ? "WPM" : "CPM"; }

// " ( 2÷20 ) ": the accepted speeds, after the unit on the entry line.
std::string RangeHint(const SpeedLimits::Range& range) {
  // TRANSLATORS: the lowest and highest speed, as wide as the original.
  return ScreenText(" ( %s÷%s ) ", {std::to_string(range.lowest), std::to_string(range.highest)});
}

// "Velocità da 2 a 20 WPM": the message for a speed too high.
std::string TooHigh(SpeedUnit unit, const SpeedLimits::Range& range) {
  // TRANSLATORS: the lowest and highest speed and the unit (WPM, CPM), as
  // wide as the original.
  return ScreenText("Velocità da %s a %s %s",
                    {std::to_string(range.lowest), std::to_string(range.highest), UnitName(unit)});
}

// The entry line, inside the box's sixth row.
constexpr int kEntryRow = 6;
constexpr int kEntryColumn = 58;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

void DrawUnitChoice(Screen& screen, int selected, std::string_view format) {
  UseColours(screen, ColourRole::kPlain);
  const auto rows = BoxRows(format);
  for (int row = 1; row <= kBoxRows; ++row) {
    screen.MoveCursor(row, kBoxColumn);
    screen.PrintText(rows[row - 1], true);
  }
  for (int entry = 1; entry <= 2; ++entry) {
    screen.PrintAt(kFirstChoiceRow + entry - 1, kChoiceColumn, UnitChoice(entry));
  }
  UseColours(screen, ColourRole::kHighlight);
  screen.PrintAt(kFirstChoiceRow + selected - 1, kChoiceColumn, UnitChoice(selected));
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
int ReadEntry(Console& console, SpeedUnit unit, const SpeedLimits::Range& range,
              std::string_view typed) {
  Screen& screen = console.screen();
  screen.MoveCursor(kEntryRow, kEntryColumn);
  UseColours(screen, ColourRole::kUnitName);
  std::string shown_unit = " ";
  shown_unit += UnitName(unit);
  screen.PrintText(shown_unit);
  UseColours(screen, ColourRole::kRangeHint);
  screen.PrintText(RangeHint(range));
  UseColours(screen, ColourRole::kTypedEntry);
  const int value = ReadNumber(console, typed);
  UseColours(screen, ColourRole::kPlain);
  return value;
}

// A speed too high: the unit's limits alone on a cleared screen.
void ShowLimits(Screen& screen, SpeedUnit unit, const SpeedLimits::Range& range) {
  screen.Clear();
  screen.PrintText(TooHigh(unit, range), true);
}

}  // namespace

SpeedUnit ChooseSpeedUnit(Console& console, std::string_view format, SpeedUnit first) {
  Screen& screen = console.screen();
  int selected = static_cast<int>(first);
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

SpeedChoice ReadSpeed(Console& console, const SpeedLimits& limits, std::string_view format,
                      std::optional<int> preset) {
  // The preset is offered once: after it, the box is as without one.
  std::string typed = preset ? std::to_string(*preset) : "";
  for (;;) {
    const SpeedUnit unit = ChooseSpeedUnit(console, format, preset ? SpeedUnit::kWpm : SpeedUnit::kCpm);
    preset.reset();
    const SpeedLimits::Range& range = limits.Of(unit);
    for (;;) {
      const int value = ReadEntry(console, unit, range, unit == SpeedUnit::kWpm ? typed : "");
      typed.clear();
      if (value < range.lowest) break;  // back to the unit choice
      if (value <= range.highest) return {unit, value};
      ShowLimits(console.screen(), unit, range);
    }
  }
}

}  // namespace morsemid
