/*
 * Checks how a screen text is translated, filled in and fitted to its cells. Filled and
 * FittedCp437 are tested alone, without a language; ScreenText is then checked for the joint
 * result of translation, arguments and width. MessagesIn enters the C locales for one test, while
 * the parameterised suite runs once for each language of testing::Languages(), with Expected
 * choosing between the Italian original and its English translation.
 */
#include "core/screen_language.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/code_page.h"
#include "support/screen_language.h"

namespace morsemid {
namespace {

using testing::InLanguage;
using testing::MessagesIn;

TEST(FilledTest, ReplacesEachDirectiveAndNothingElse) {
  // Positions count from 1, and a directive with no argument to take leaves nothing behind:
  // "%9$s." with one argument gives ".". Arguments are put in as they are and not read again for
  // directives, so "%s%n" survives inside the brackets.
  const struct {
    const char* what;
    std::string pattern;
    std::initializer_list<std::string_view> arguments;
    std::string filled;
  } cases[] = {
      {"one argument", "formato %s", {"MID"}, "formato MID"},
      {"in order", "Velocità da %s a %s %s", {"2", "20", "WPM"}, "Velocità da 2 a 20 WPM"},
      {"reordered by position", "%2$s, then %1$s", {"one", "two"}, "two, then one"},
      {"a percent sign", "100%% %s", {"x"}, "100% x"},
      {"an argument short", "%s and %s", {"a"}, "a and "},
      {"an argument that looks like a directive", "[%s]", {"%s%n"}, "[%s%n]"},
      {"other directives stay as written", "%d %n %", {"x"}, "%d %n %"},
      {"position out of range", "%9$s.", {"a"}, "."},
      {"no directive", "Redo from start", {}, "Redo from start"},
  };
  for (const auto& c : cases) EXPECT_EQ(Filled(c.pattern, c.arguments), c.filled) << c.what;
}

TEST(FittedCp437Test, CutOrPaddedToTheWidthInCharacters) {
  // Width counts characters, not UTF-8 bytes: "città" is six bytes but five cells, so width 6 adds
  // one blank. "No" centred in 5 has three blanks to share, two before and one after. A text too
  // long loses its end whatever the alignment.
  const struct {
    const char* what;
    std::string utf8;
    int width;
    Alignment alignment;
    std::string cp437;
  } cases[] = {
      {"padded after", "No", 5, Alignment::kLeft, "No   "},
      {"padded before", "No", 5, Alignment::kRight, "   No"},
      {"centred, the odd blank on the left", "No", 5, Alignment::kCentre, "  No "},
      {"centred evenly", "No", 6, Alignment::kCentre, "  No  "},
      {"cut at the end", "Desired speed:", 7, Alignment::kRight, "Desired"},
      {"exactly as wide", "MID", 3, Alignment::kCentre, "MID"},
      {"an accented letter is one cell", "città", 6, Alignment::kLeft, "citt\x85 "},
      {"arrows are one cell each", "< ↑ ↓ >", 7, Alignment::kLeft, "< \x18 \x19 >"},
      {"a character code page 437 lacks", "a€", 3, Alignment::kLeft, "a? "},
      {"no cells", "text", 0, Alignment::kLeft, ""},
      {"a negative width is no cells", "text", -1, Alignment::kLeft, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FittedCp437(c.utf8, c.width, c.alignment), c.cp437) << c.what;
  }
  // The "à" makes this 21 bytes of UTF-8 but 20 cells.
  EXPECT_EQ(CellsOf("Velocità desiderata:"), 20);
}

TEST(MessagesTranslatedTest, TheCLocalesShowTheOriginalsWhateverLanguageSays) {
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    // Made inside the loop, so each object is gone before the next locale is entered.
    const MessagesIn messages(locale, "en");
    // A locale that could not be entered ends the test here, since the checks below would then
    // prove nothing about it.
    ASSERT_TRUE(messages.entered()) << locale;
    EXPECT_FALSE(MessagesTranslated()) << locale;
    EXPECT_EQ(Translated("formato %s"), "formato %s") << locale;
    // The text is 16 characters, so 18 cells leave one blank on each side, and the double blank
    // inside is kept.
    EXPECT_EQ(ScreenText("Nessun  file.TXT", 18, Alignment::kCentre), " Nessun  file.TXT ");
  }
}

using ScreenLanguageTest = InLanguage;

TEST_P(ScreenLanguageTest, TranslatesFromTheCatalogueOfTheLanguage) {
  // The original texts are Italian, so a translation is expected in English alone.
  EXPECT_EQ(MessagesTranslated(), english());
  EXPECT_EQ(Translated("Velocità desiderata:"), Expected("Velocità desiderata:", "Desired speed:"));
  // A text the catalogue does not hold shows as it is.
  EXPECT_EQ(Translated("not a screen text"), "not a screen text");
  EXPECT_EQ(Translated(""), "");
}

TEST_P(ScreenLanguageTest, APatternTakesTheWidthOfTheOriginalWithTheSameArguments) {
  // The speed too high, in each unit: the original's width grows with
  // the figures, and the translation's with it.
  EXPECT_EQ(ScreenText("Velocità da %s a %s %s", {"2", "20", "WPM"}),
            Cp437FromUtf8(Expected("Velocità da 2 a 20 WPM", "Speed from 2 to 20 WPM")));
  // Both languages take 24 cells here and 22 in the call before, two more for the longer figures.
  // The expected text goes through Cp437FromUtf8 because "à" is a single byte on the screen.
  EXPECT_EQ(ScreenText("Velocità da %s a %s %s", {"10", "100", "CPM"}),
            Cp437FromUtf8(Expected("Velocità da 10 a 100 CPM", "Speed from 10 to 100 CPM")));
  EXPECT_EQ(ScreenText("  Creato File.%s  ", {"FLAC"}),
            Expected("  Creato File.FLAC  ", "  FLAC file written "));
}

TEST_P(ScreenLanguageTest, EachFormatNameFitsTheTitleLine) {
  // The title's format line, centred in its 22 cells for any format.
  const struct {
    const char* name;
    const char* italian;
    const char* english;
  } cases[] = {
      {"MID", "      formato MID     ", "      MID format      "},
      {"MP3", "      formato MP3     ", "      MP3 format      "},
      {"FLAC", "     formato FLAC     ", "      FLAC format     "},
      {"OPUS", "     formato OPUS     ", "      OPUS format     "},
  };
  // "formato MID" is 11 characters, so 11 of the 22 cells are blank, six before and five after;
  // "MID format" is 10 and has six on each side.
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenText("formato %s", {c.name}, 22, Alignment::kCentre),
              Expected(c.italian, c.english))
        << c.name;
  }
}

// The TEST_P bodies run only through this instantiation. LanguageName gives each run its name,
// which must differ from the others in the suite.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguageTest, testing::Languages(),
                         testing::LanguageName);

}  // namespace
}  // namespace morsemid
