/*
 * Checks how a command line asks for a text to be cut into several files, by heading pattern,
 * minutes or words, and how album and author tags are taken. The first test only parses and looks
 * at the verdict or the error; the second passes the parsed line to RequestFrom and reads the
 * resulting request.
 */
#include "app/options/chapter_options.h"

#include <gtest/gtest.h>

#include "app/options/command_line.h"
#include "app/options/output_options.h"

namespace morsemid {
namespace {

// The message may be any part of the error, so a row can leave out wording it does not mean to
// pin.
struct ChapterCase {
  std::vector<std::string> arguments;
  const char* message;  // empty: accepted
};

TEST(ChapterOptionsTest, ABookIsCutOneWayIntoFilesOfItsOwn) {
  // A refused row should break one rule only, or another error may come first. The row with
  // neither a speed nor --print is there for that very lack; the rows on the number ranges give
  // --wpm 20 to keep it out of the way. 1000000 words is the highest count taken, and 0 is
  // refused.
  const ChapterCase cases[] = {
      {{"--chapters", "^CHAPTER", "--wpm", "20", "-o", "b.mp3", "A"}, ""},
      {{"--chapters", "^CHAPTER", "--wpm", "20", "A"}, ""},
      {{"--split-minutes", "2.5", "--wpm", "20", "--text", "A B", "-o", "b.wav"}, ""},
      {{"--split-words", "1000000", "--cpm", "100", "-o", "b.flac", "A"}, ""},
      {{"--chapters", "(", "--wpm", "20", "A"}, "--chapters '(': "},
      {{"--chapters", "(a)\\1", "--wpm", "20", "A"}, "back-references"},
      {{"--chapters", "", "--wpm", "20", "A"}, "--chapters '': the pattern is empty"},
      {{"--chapters", "C", "--split-words", "3", "--wpm", "20", "A"}, "cut the text one way"},
      {{"--split-minutes", "0.5", "--wpm", "20", "A"}, "--split-minutes needs a number from 1 to 600, not '0.5'"},
      {{"--split-minutes", "2m", "--wpm", "20", "A"}, "--split-minutes needs a number from 1 to 600, not '2m'"},
      {{"--split-minutes", "nan", "--wpm", "20", "A"}, "not 'nan'"},
      {{"--split-words", "1x", "--wpm", "20", "A"}, "--split-words needs a whole number from 1 to 1000000, not '1x'"},
      {{"--split-words", "0", "--wpm", "20", "A"}, "not '0'"},
      {{"--chapters", "C", "--print", "A"}, "--chapters writes a file for each chapter, not with --print"},
      {{"--chapters", "C", "--wpm", "20", "--format", "wav", "-o", "-", "A"}, "not to the standard output"},
      {{"--chapters", "C", "--wpm", "20", "--play", "A"}, "it does not play them"},
      {{"--chapters", "C", "A"}, "without the screens: give --wpm N or --cpm N"},
      {{"--split-words", "5", "--koch", "3", "--wpm", "20", "-o", "k.mp3"}, "a generated lesson is one file"},
      {{"--album", "X", "--wpm", "20", "A"}, "--album tags an audio file: give --format"},
      {{"--author", "X", "--print", "A"}, "--author tags an audio file"},
      {{"--author", "", "--wpm", "20", "-o", "a.mp3", "A"}, "--author needs a text"},
  };
  for (const ChapterCase& c : cases) {
    // Rows differ in length, so the trace joins all the arguments instead of indexing fixed
    // places.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = ParseCommandLine(c.arguments);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
      continue;
    }
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

TEST(ChapterOptionsTest, TheRuleAndTheTagsReachTheRequest) {
  // The album holds an ESC byte, 0x1b, inside a terminal sequence. That one byte must come out as
  // U+FFFD, three bytes in UTF-8, while the printable "[2JB" after it stays.
  const CommandLine line = ParseCommandLine(
      {"--split-minutes", "1.5", "--album", "A\x1b[2JB", "--author", "Me", "--wpm", "20", "-o", "b.mp3", "T"});
  ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
  const ConversionRequest request = RequestFrom(line, "T.TXT", "T.TXT");
  ASSERT_TRUE(request.chapters);
  // 1.5 minutes times 60 gives 90 seconds; the word count and the heading stay unset, since a
  // request carries one way of cutting.
  EXPECT_EQ(request.chapters->seconds, 90);
  EXPECT_EQ(request.chapters->words, 0u);
  EXPECT_FALSE(request.chapters->heading);
  // A tag keeps no control character.
  EXPECT_EQ(request.settings.set.album, "A\xEF\xBF\xBD[2JB");
  EXPECT_EQ(request.settings.set.artist, "Me");

  // Without a cutting option the request has no chapter rule at all, not one filled with zeros.
  const ConversionRequest plain = RequestFrom(ParseCommandLine({"--wpm", "20", "-o", "b.mp3", "T"}), "T.TXT", "");
  EXPECT_FALSE(plain.chapters);
  EXPECT_TRUE(plain.settings.set.album.empty());
}

}  // namespace
}  // namespace morsemid
