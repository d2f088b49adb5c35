#pragma once

#include <vector>

namespace morsemid {

/// How many of the PC's text colours a terminal can show.
enum class ColourMode {
  /// No colour: attributes only.
  kMonochrome,
  /// Eight colours: the bright ones (8 to 15) are the dark ones in bold.
  kEightColours,
  /// Sixteen colours or more: every foreground as it is.
  kSixteenColours,
};

/// The mode for a terminal with `colours` colours and `pairs` colour pairs
/// (0 and 0 when it has no colour).
ColourMode ChooseColourMode(int colours, int pairs);

/// How a cell's colours are shown: a colour pair (0 for the terminal's own
/// colours, in monochrome) and the attributes to add to it.
struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;

  bool operator==(const CellStyle&) const = default;
};

/// The style of a cell with `foreground` 0 to 31 (16 to 31 blink) on
/// `background` 0 to 7.
CellStyle StyleForCell(int foreground, int background, ColourMode mode);

/// One colour pair to set up: its number and its curses colours.
struct PairColours {
  int pair = 0;
  int foreground = 0;
  int background = 0;
};

/// The colour pairs that StyleForCell uses in `mode`, numbered from 1.
std::vector<PairColours> PairsFor(ColourMode mode);

/// The curses colour number of PC colour 0 to 15: curses counts red before
/// blue, so PC blue (1) is curses 4 and PC red (4) is curses 1; the bright
/// colours are 8 higher.
int CursesColour(int pc_colour);

}  // namespace morsemid
