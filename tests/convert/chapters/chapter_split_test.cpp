/*
 * Checks how a text is divided into chapters by headings, word counts or playing time, and which
 * heading patterns are accepted. Small builders make a rule of one kind; a helper feeds the text
 * to a splitter, then turns the byte ranges from Finish back into pieces of the source. The table
 * of cases runs through that helper with several piece sizes, since a result must not depend on
 * where the input happens to be cut.
 */
#include "convert/chapters/chapter_split.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/error_stop.h"

namespace morsemid {
namespace {

ChapterRule Headed(const std::string& pattern) {
  std::string why;
  ChapterRule rule;
  rule.heading = ChapterHeading::Compile(pattern, why);
  // Compile gives an empty result for a pattern it refuses, and the rule would then have no
  // heading, so the failure is reported here with its reason.
  EXPECT_TRUE(rule.heading) << pattern << ": " << why;
  return rule;
}

ChapterRule OfWords(std::uint64_t words) {
  ChapterRule rule;
  rule.words = words;
  return rule;
}

ChapterRule OfSeconds(double seconds) {
  ChapterRule rule;
  rule.seconds = seconds;
  return rule;
}

// The chapters of `text` fed in pieces of `piece` bytes (0: whole), each
// as its bytes, its opening and whether a heading starts it.
struct Cut {
  std::string bytes;
  std::string opening;
  bool headed;
  bool operator==(const Cut&) const = default;
  // GoogleTest finds this by argument-dependent lookup and uses it to show a Cut when a comparison
  // fails.
  friend void PrintTo(const Cut& cut, std::ostream* out) {
    *out << "{\"" << cut.bytes << "\", \"" << cut.opening << "\", " << cut.headed << "}";
  }
};

std::vector<Cut> Chapters(const std::string& text, const ChapterRule& rule, std::size_t piece = 0) {
  LeftOutReport left_out;
  ChapterSplitter splitter(rule, PreparationRules{}, StandardTiming(20), left_out);
  // An empty text makes the step 0, but the loop then never starts. The last piece may be shorter,
  // as substr stops at the end of the text.
  const std::size_t step = piece == 0 ? text.size() : piece;
  for (std::size_t at = 0; at < text.size(); at += step) splitter.Feed(std::string_view(text).substr(at, step));
  std::vector<Cut> cuts;
  std::uint64_t end = 0;
  for (const ChapterBounds& chapter : splitter.Finish()) {
    // Chapters may leave bytes between them or before the first, such as blank lines ahead of a
    // heading, but may not overlap or be empty.
    EXPECT_LE(end, chapter.begin) << "chapters in order, apart";
    EXPECT_LT(chapter.begin, chapter.end);
    end = chapter.end;
    // The bytes are cut from the source as it was fed, while the opening is prepared text, in
    // capitals and with runs of white space made one space.
    cuts.push_back({text.substr(chapter.begin, chapter.end - chapter.begin), chapter.opening, chapter.headed});
  }
  return cuts;
}

struct SplitCase {
  const char* what;
  std::string text;
  ChapterRule rule;
  std::vector<Cut> chapters;
};

// Fed whole or a byte at a time, or in pieces that cut lines and words
// anywhere, a text is cut the same.
TEST(ChapterSplitterTest, CutsAtHeadingsWordsAndMinutes) {
  const std::string paris5 = "PARIS PARIS PARIS PARIS PARIS";
  // Puts the heading word at byte 301, past the 256 that are matched. The same line shows that an
  // opening is cut short: "A " and 254 letters, 256 in all.
  const std::string long_line = std::string(300, 'x') + " CHAPTER\n";
  // In the word cases a lone "#" or "$" stays in the bytes but does not count: "a # b " is two
  // words, and the "$" after it goes to the next chapter.
  const std::vector<SplitCase> cases = {
      {"three headings, the first on the first line",
       "CHAPTER 1\nThe cat.\nCHAPTER 2\nThe dog.\nCHAPTER 3\nEnd.\n",
       Headed("^CHAPTER"),
       {{"CHAPTER 1\nThe cat.\n", "CHAPTER 1 ", true},
        {"CHAPTER 2\nThe dog.\n", "CHAPTER 2 ", true},
        {"CHAPTER 3\nEnd.\n", "CHAPTER 3 ", true}}},
      {"a preface before the first heading is a chapter of its own",
       "A BOOK\n\nCHAPTER 1\nText\n",
       Headed("^CHAPTER"),
       {{"A BOOK\n\n", "A BOOK ", false}, {"CHAPTER 1\nText\n", "CHAPTER 1 ", true}}},
      {"blank lines before the first heading are no chapter",
       "\n\r\n  \t\n#\nCHAPTER 1\nText",
       Headed("^CHAPTER"),
       {{"CHAPTER 1\nText", "CHAPTER 1 ", true}}},
      {"a heading without signs leaves the chapter titled by its first words",
       "***\nOnce upon a time\n***\nThe end\n",
       Headed("^[*]+$"),
       {{"***\nOnce upon a time\n", " ONCE UPON A TIME ", true}, {"***\nThe end\n", " THE END ", true}}},
      {"a line end of CR LF is no part of the line matched",
       "CHAPTER 1\r\nA\r\nCHAPTER 2\r\nB\r\n",
       Headed("^CHAPTER [0-9]+$"),
       {{"CHAPTER 1\r\nA\r\n", "CHAPTER 1 ", true}, {"CHAPTER 2\r\nB\r\n", "CHAPTER 2 ", true}}},
      {"no line matches: one chapter",
       "CHAPTER 1\nText\n",
       Headed("^PART"),
       {{"CHAPTER 1\nText\n", "CHAPTER 1 TEXT ", false}}},
      {"only a line's first 256 bytes are matched",
       "A\n" + long_line,
       Headed("CHAPTER"),
       {{"A\n" + long_line, "A " + std::string(254, 'X'), false}}},
      {"a last line without its line end is matched too",
       "A\nCHAPTER 2",
       Headed("^CHAPTER"),
       {{"A\n", "A ", false}, {"CHAPTER 2", "CHAPTER 2", true}}},
      {"words: every three, the rest at the end",
       "one two  three\nfour five\tsix seven\n",
       OfWords(3),
       {{"one two  three\n", "ONE TWO THREE ", false},
        {"four five\tsix ", "FOUR FIVE SIX ", false},
        {"seven\n", "SEVEN ", false}}},
      {"a word with no sign is no word",
       "a # b $ c d",
       OfWords(2),
       {{"a # b ", "A B ", false}, {"$ c d", " C D", false}}},
      {"minutes: at the first word gap after the time (PARIS is 3 s at 20 WPM)",
       paris5,
       OfSeconds(6),
       {{"PARIS PARIS ", "PARIS PARIS ", false}, {"PARIS PARIS ", "PARIS PARIS ", false}, {"PARIS", "PARIS", false}}},
  };
  for (const SplitCase& test : cases) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      EXPECT_EQ(Chapters(test.text, test.rule, piece), test.chapters) << test.what << ", pieces of " << piece;
    }
  }
}

TEST(ChapterSplitterTest, CountsWhatIsLeftOutOfTheWholeText) {
  LeftOutReport left_out;
  const ChapterRule rule = Headed("^C");
  ChapterSplitter splitter(rule, PreparationRules{}, StandardTiming(20), left_out);
  splitter.Feed("#\nC 1 %\nC 2 %\n");
  EXPECT_EQ(splitter.Finish().size(), 2u);
  // The "#" before the first heading belongs to neither chapter, yet counts with the two "%".
  EXPECT_EQ(left_out.total(), 3u);
}

TEST(ChapterSplitterTest, ABookOfTooManyChaptersIsRefused) {
  std::string text;
  // One word more than the limit, at one word a chapter, gives exactly one chapter too many.
  for (std::size_t i = 0; i <= kMostChapters; ++i) text += "E ";
  LeftOutReport left_out;
  const ChapterRule rule = OfWords(1);
  ChapterSplitter splitter(rule, PreparationRules{}, StandardTiming(20), left_out);
  EXPECT_THROW(
      {
        splitter.Feed(text);
        splitter.Finish();
      },
      ErrorStop);
}

TEST(ChapterHeadingTest, RefusesWhatCannotBeMatchedSafely) {
  struct Case {
    std::string pattern;
    bool compiles;
  };
  // A back-reference is refused, while an escaped backslash before a digit is not mistaken for
  // one. The pattern with a NUL is given its length, as the literal alone would end at the NUL.
  const std::vector<Case> cases = {
      {"^CHAPTER", true},
      {"^(CHAPTER|PART) [0-9IVX]+", true},
      {R"(\\1)", true},  // a backslash, then 1
      {"", false},
      {"(", false},
      {"[a", false},
      {R"((a)\1)", false},
      {std::string(ChapterHeading::kMostPatternBytes + 1, 'a'), false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& test : cases) {
    std::string why;
    EXPECT_EQ(ChapterHeading::Compile(test.pattern, why).has_value(), test.compiles) << test.pattern;
    // A reason must be given exactly when the pattern is refused.
    EXPECT_EQ(why.empty(), test.compiles) << test.pattern << ": " << why;
  }
}

TEST(ChapterHeadingTest, MatchesALineUpToItsFirstBytesAndNoNul) {
  std::string why;
  const std::optional<ChapterHeading> heading = ChapterHeading::Compile("CHAPTER$", why);
  ASSERT_TRUE(heading);
  EXPECT_TRUE(heading->Matches("THE CHAPTER"));
  EXPECT_FALSE(heading->Matches("THE CHAPTER ONE"));
  EXPECT_FALSE(heading->Matches(std::string(ChapterHeading::kHeadBytes, ' ') + "CHAPTER"));
  // The seven letters end on the last byte looked at, so the word still matches; in the line above
  // they begin just after it.
  EXPECT_TRUE(heading->Matches(std::string(ChapterHeading::kHeadBytes - 7, ' ') + "CHAPTER"));
  EXPECT_FALSE(heading->Matches(std::string("A\0CHAPTER", 9)));
}

}  // namespace
}  // namespace morsemid
