/*
 * Checks how PC text colours, foreground 0 to 31 and background 0 to 7, become curses attributes
 * on terminals with sixteen colours, eight or none. Most tests go through Paint, which asks
 * StyleForCell for a style, looks its pair up in PairsFor and works out the colours a viewer would
 * see. They therefore compare the visible result, and the pair numbers can be reassigned without
 * touching them. Only the last test looks at the numbers themselves.
 */
#include "console/palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morsemid {
namespace {

// Curses colour numbers.
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
              kWhite = 7;
// Added to a colour from 0 to 7 to name its bright form, so bright yellow is 8 + 3 = 11.
constexpr int kBright = 8;

// What the terminal paints for a style: the colours after reverse video,
// bold and blink. Colours -1 in monochrome.
struct Painted {
  // The default -1 means no colour was found. It is the expected result in monochrome, and in the
  // other modes it makes a comparison fail when a style names a pair that PairsFor does not
  // define.
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  bool operator==(const Painted&) const = default;
};

// Lets GoogleTest print a readable value when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Painted& p) {
  return out << p.foreground << " on " << p.background << (p.bold ? " bold" : "")
             << (p.blink ? " blink" : "") << (p.reverse ? " reverse" : "");
}

// Reverse video is resolved here: a pair of white on black shown in reverse counts as black on
// white. A style that borrows a pair this way thus compares equal to one that has a pair of its
// own.
Painted Paint(int foreground, int background, ColourMode mode) {
  const CellStyle style = StyleForCell(foreground, background, mode);
  Painted painted{-1, -1, style.bold, style.blink, style.reverse};
  // Without colours there is nothing to swap, so the reverse flag itself stays in the result. It
  // is what marks a highlight in this mode.
  if (mode == ColourMode::kMonochrome) return painted;
  for (const PairColours& pair : PairsFor(mode)) {
    if (pair.pair != style.pair) continue;
    painted.foreground = style.reverse ? pair.background : pair.foreground;
    painted.background = style.reverse ? pair.foreground : pair.background;
    painted.reverse = false;  // folded into the colours
  }
  return painted;
}

// Both counts must be large enough. Sixteen colours need 128 pairs; with 127 the mode drops to
// eight colours, which need 64, and with 63 to monochrome. The cases sit right on both sides of
// these limits.
TEST(PaletteTest, ModeFollowsColoursAndPairs) {
  struct Case {
    int colours, pairs;
    ColourMode mode;
  };
  const Case cases[] = {
      {0, 0, ColourMode::kMonochrome},         {8, 64, ColourMode::kEightColours},
      {8, 63, ColourMode::kMonochrome},        {16, 256, ColourMode::kSixteenColours},
      {256, 32767, ColourMode::kSixteenColours}, {16, 128, ColourMode::kSixteenColours},
      {16, 127, ColourMode::kEightColours},    {256, 64, ColourMode::kEightColours},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.colours, c.pairs), c.mode)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

TEST(PaletteTest, CursesColoursOfThePcPalette) {
  // The two numberings exchange the bits for red and blue and keep the bright bit. PC blue 1
  // becomes 4, PC red 4 becomes 1, and PC yellow 14 = 8 + 6 becomes 8 + 3 = 11.
  const int expected[16] = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite,
                            kBright + kBlack, kBright + kBlue, kBright + kGreen, kBright + kCyan,
                            kBright + kRed, kBright + kMagenta, kBright + kYellow, kBright + kWhite};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(CursesColour(colour), expected[colour]) << "PC colour " << colour;
  }
}

TEST(PaletteTest, CellsOfTheProgramsScreens) {
  struct Case {
    const char* name;
    int foreground, background;
    ColourMode mode;
    Painted painted;
  };
  const ColourMode k16 = ColourMode::kSixteenColours, k8 = ColourMode::kEightColours,
                   kMono = ColourMode::kMonochrome;
  // Fields left out of an expected value keep their defaults. As an example, 31 on 4 with eight
  // colours: 31 is 16 or more, so it blinks; 31 & 15 is 15, which is bright, so bold is set; 15 &
  // 7 is 7, white; background 4 is red.
  const Case cases[] = {
      {"plain text, 16", 7, 0, k16, {kWhite, kBlack}},
      {"plain text, 8", 7, 0, k8, {kWhite, kBlack}},
      {"plain text, mono", 7, 0, kMono, {}},
      {"yellow on blue, 16", 14, 1, k16, {kBright + kYellow, kBlue}},
      {"yellow on blue, 8: bold brown", 14, 1, k8, {kYellow, kBlue, true}},
      {"yellow on blue, mono: bold", 14, 1, kMono, {-1, -1, true}},
      {"highlight, 16", 0, 7, k16, {kBlack, kWhite}},
      {"highlight, 8", 0, 7, k8, {kBlack, kWhite}},
      {"highlight, mono: reverse", 0, 7, kMono, {-1, -1, false, false, true}},
      {"blinking light grey, 16", 23, 0, k16, {kWhite, kBlack, false, true}},
      {"blinking white, 8", 31, 4, k8, {kWhite, kRed, true, true}},
      {"blinking, mono", 23, 0, kMono, {-1, -1, false, true}},
      {"dark grey, 8: bold black", 8, 0, k8, {kBlack, kBlack, true}},
      {"dark grey on light grey, 16", 8, 7, k16, {kBright + kBlack, kWhite}},
      {"blinking highlight, 16", 16, 7, k16, {kBlack, kWhite, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Paint(c.foreground, c.background, c.mode), c.painted) << c.name;
  }
}

// Every colour on every background comes out as its own PC colours.
TEST(PaletteTest, EveryCombinationIsPaintedInItsColours) {
  for (int foreground = 0; foreground < 32; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      // Removes the blink part of the foreground: 23 becomes 7.
      const int colour = foreground & 15;
      const std::string where = std::to_string(foreground) + " on " + std::to_string(background);
      EXPECT_EQ(Paint(foreground, background, ColourMode::kSixteenColours),
                (Painted{CursesColour(colour), CursesColour(background), false, foreground >= 16}))
          << where;
      // Eight colours cannot show the bright half directly, so bold stands for it: foreground 12
      // is expected as colour 4, red, in bold.
      EXPECT_EQ(Paint(foreground, background, ColourMode::kEightColours),
                (Painted{CursesColour(colour & 7), CursesColour(background), colour >= 8,
                         foreground >= 16}))
          << where;
    }
  }
}

// The pairs fit the smallest terminal of each mode: numbers 1 up to
// (pairs - 1), each defined once.
TEST(PaletteTest, PairsFitTheTerminalsOfTheirMode) {
  struct Case {
    ColourMode mode;
    int terminal_pairs;
  };
  for (const Case c :
       {Case{ColourMode::kEightColours, 64}, Case{ColourMode::kSixteenColours, 128}}) {
    std::set<int> numbers;
    for (const PairColours& pair : PairsFor(c.mode)) {
      EXPECT_GE(pair.pair, 1);
      // Pair 0 is not used, so 128 pairs leave 127 numbers for the 16 * 8 = 128 combinations, and
      // 64 leave 63 for 8 * 8. At least one combination in each mode must therefore share a pair
      // through reverse video, which matters to anyone changing the table.
      EXPECT_LT(pair.pair, c.terminal_pairs);
      EXPECT_TRUE(numbers.insert(pair.pair).second) << "pair " << pair.pair << " twice";
    }
  }
  EXPECT_TRUE(PairsFor(ColourMode::kMonochrome).empty());
}

}  // namespace
}  // namespace morsemid
