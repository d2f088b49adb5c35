#include "console/palette.h"

#include <array>

namespace morsemid {
namespace {

// Curses colours by PC colour: black, blue, green, cyan, red, magenta,
// brown (curses' dark yellow), light grey.
constexpr std::array<int, 8> kCursesByPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

// Pairs are numbered by foreground, then background, from 1. Black on light
// grey, the highlight, has no pair of its own: it is light grey on black
// reversed. That keeps eight colours within the 63 pairs most 8-colour
// terminals offer besides pair 0.
int PairNumber(int foreground, int background) {
  const int index = foreground * 8 + background;
  return index < kBlack * 8 + kLightGrey ? index + 1 : index;
}

bool IsHighlight(int foreground, int background) {
  return foreground == kBlack && background == kLightGrey;
}

}  // namespace

ColourMode ChooseColourMode(int colours, int pairs) {
  if (colours >= 16 && pairs >= 16 * 8) return ColourMode::kSixteenColours;
  if (colours >= 8 && pairs >= 8 * 8) return ColourMode::kEightColours;
  return ColourMode::kMonochrome;
}

CellStyle StyleForCell(int foreground, int background, ColourMode mode) {
  const int colour = foreground & 15;
  CellStyle style;
  style.blink = foreground >= 16;
  if (mode == ColourMode::kMonochrome) {
    // A light background is what sets a highlight apart.
    style.bold = colour >= 8;
    style.reverse = background == kLightGrey;
    return style;
  }
  int shown = colour;
  if (mode == ColourMode::kEightColours) {
    style.bold = colour >= 8;
    shown = colour & 7;
  }
  if (IsHighlight(shown, background)) {
    style.pair = PairNumber(kLightGrey, kBlack);
    style.reverse = true;
  } else {
    style.pair = PairNumber(shown, background);
  }
  return style;
}

std::vector<PairColours> PairsFor(ColourMode mode) {
  std::vector<PairColours> pairs;
  if (mode == ColourMode::kMonochrome) return pairs;
  const int foregrounds = mode == ColourMode::kSixteenColours ? 16 : 8;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      if (IsHighlight(foreground, background)) continue;
      pairs.push_back({PairNumber(foreground, background), CursesColour(foreground),
                       CursesColour(background)});
    }
  }
  return pairs;
}

int CursesColour(int pc_colour) {
  return kCursesByPcColour[pc_colour & 7] + (pc_colour & 8);
}

}  // namespace morsemid
