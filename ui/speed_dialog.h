#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace morsemid {

/// The unit the playing speed is typed in; the values number the entries of
/// the unit choice, characters per minute first.
enum class SpeedUnit { kCpm = 1, kWpm = 2 };

/// The speeds the dialog accepts in each unit, both ends included.
struct SpeedLimits {
  struct Range {
    int lowest = 0;
    int highest = 0;
  };
  Range wpm;
  Range cpm;

  const Range& Of(SpeedUnit unit) const { return unit == SpeedUnit::kWpm ? wpm : cpm; }
};

/// The speed as the user typed it: its unit and a value within the unit's
/// range (turning characters per minute into words per minute is the
/// caller's part).
struct SpeedChoice {
  SpeedUnit unit = SpeedUnit::kWpm;
  int value = 0;

  bool operator==(const SpeedChoice&) const = default;
};

/// Draws the speed box at rows 1 to 7 over whatever the
/// screen holds and lets the user pick the unit, " Caratteri p.m.  "
/// highlighted first. Up or "-" and Down or "+" move the highlight (by scan
/// code first, so the keypad's 8 and 2 move it too), Enter accepts. Esc
/// clears the screen and ends the program with status 0.
/// The box's first line names the format of the file, `format` ("MIDI",
/// "MP3"): "Il file scelto verrà memorizzato in formato MIDI"; with no
/// format the file is only played: "Il file scelto verrà riprodotto".
/// `first` is the entry highlighted first.
SpeedUnit ChooseSpeedUnit(Console& console, std::string_view format = "MIDI",
                          SpeedUnit first = SpeedUnit::kCpm);

/// The whole speed dialog. Runs the unit choice, then reads the
/// number on the box's entry line, where the unit's limits are shown
/// (" ( 2÷20 ) "). A value below the unit's range opens the unit choice
/// again; one above it clears the screen, shows the unit's limits on row 1
/// ("Velocità da 2 a 20 WPM") and asks again. Ends with colour 7 on 0 and
/// the cursor at column 1 of the row below the entry.
/// A `preset` speed (words per minute, within the limits) highlights WPM
/// first and stands on the entry line the first time it is reached, to be
/// accepted with Enter or edited.
SpeedChoice ReadSpeed(Console& console, const SpeedLimits& limits,
                      std::string_view format = "MIDI", std::optional<int> preset = {});

}  // namespace morsemid
