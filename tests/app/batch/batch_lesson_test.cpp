/*
 * Runs lesson command lines through ParseCommandLine and RunBatch, then checks the status, both
 * output streams and the files left behind. What a lesson draws depends on its seed, so keys are
 * matched by shape with regular expressions, or two runs of one seed are compared byte for byte.
 * Playing times are read back from the summary line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/batch/batch.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class BatchLessonTest : public testing::TempDirTest {
 protected:
  // Both streams are emptied first, so they hold the last run only, and an earlier summary must be
  // copied before running again. A line the parser refuses never reaches RunBatch; its message
  // goes to err_ and the status is 2.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    const CommandLine line = ParseCommandLine(arguments);
    if (line.action == CommandLine::Action::kUsageError) {
      err_ << line.error;
      return 2;
    }
    return RunBatch(line, out_, err_);
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(BatchLessonTest, ALessonIsWrittenWithItsKeyBesideIt) {
  ASSERT_EQ(Run({"--koch", "5", "--count", "100", "--seed", "7", "--wpm", "20", "-o", "k.wav"}), 0)
      << err_.str();
  EXPECT_EQ(Names(), (std::vector<std::string>{"k.key.txt", "k.wav"}));
  const std::string key = ReadFile("k.key.txt");
  // regex_match must cover the whole key: exactly 100 lines of five characters, the last one ended
  // by a newline too, with lesson 5 drawing on no more than these six letters.
  EXPECT_TRUE(std::regex_match(key, std::regex("([KMURES]{5}\n){100}"))) << key;
  // Nothing may follow the key's name: with --seed given, the summary does not repeat the seed.
  EXPECT_TRUE(std::regex_match(
      out_.str(), std::regex("KOCH 5 -> k\\.wav: WAV, 20 WPM, .* of audio, [0-9]+ bytes, key k\\.key\\.txt\n")))
      << out_.str();
  EXPECT_EQ(err_.str(), "");
}

// The same seed and options give the same bytes, in every format.
TEST_F(BatchLessonTest, TheSameSeedGivesTheSameFile) {
  for (const std::string format : {"mid", "wav", "flac", "mp3"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string> arguments = {"--koch", "5", "--count", "20", "--seed", "7",
                                                "--wpm", "20"};
    auto first = arguments;
    first.insert(first.end(), {"-o", "a." + format});
    auto second = arguments;
    second.insert(second.end(), {"-o", "b." + format});
    ASSERT_EQ(Run(first), 0) << err_.str();
    ASSERT_EQ(Run(second), 0) << err_.str();
    EXPECT_EQ(ReadFile("a." + format), ReadFile("b." + format));
    EXPECT_EQ(ReadFile("a.key.txt"), ReadFile("b.key.txt"));
  }
}

TEST_F(BatchLessonTest, WithoutSeedTheSummaryTellsTheSeedThatMakesItAgain) {
  ASSERT_EQ(Run({"--calls", "--count", "10", "--wpm", "25", "-o", "c.mid"}), 0) << err_.str();
  std::smatch seed;
  // The matches in seed point into this string and are still read for the second run, so it has to
  // be a named copy that outlives them.
  const std::string summary = out_.str();
  ASSERT_TRUE(std::regex_search(summary, seed, std::regex(", seed ([0-9]+)\n$"))) << summary;
  const std::string key = ReadFile("c.key.txt");
  const std::string midi = ReadFile("c.mid");
  ASSERT_EQ(Run({"--calls", "--count", "10", "--wpm", "25", "-o", "d.mid", "--seed", seed[1]}), 0);
  EXPECT_EQ(ReadFile("d.key.txt"), key);
  EXPECT_EQ(ReadFile("d.mid"), midi);
}

TEST_F(BatchLessonTest, PrintShowsTheKeyOnStandardErrorFirst) {
  ASSERT_EQ(Run({"--groups", "--chars", "et", "--group-size", "1", "--count", "3", "--seed", "1",
                 "--print"}),
            0);
  // Without --key the groups go to standard error, the code alone to standard output, and no file
  // is made. E is one dot and T one dash, so the groups E, T, E print as ". / - / .".
  EXPECT_TRUE(std::regex_match(err_.str(), std::regex("[ET]\n[ET]\n[ET]\n"))) << err_.str();
  EXPECT_TRUE(std::regex_match(out_.str(), std::regex("[.-] / [.-] / [.-]\n"))) << out_.str();
  EXPECT_TRUE(Names().empty());
}

TEST_F(BatchLessonTest, PrintWithAKeyFileNamesIt) {
  ASSERT_EQ(Run({"--words", "--count", "4", "--seed", "2", "--print", "--key", "answer.txt"}), 0);
  const std::string key = ReadFile("answer.txt");
  EXPECT_TRUE(std::regex_match(key, std::regex("([A-Z]+\n){4}"))) << key;
  EXPECT_EQ(err_.str(), "morsemid: WORDS, key answer.txt\n");
}

TEST_F(BatchLessonTest, WordsOfTheUsersList) {
  // Mixed case, punctuation, an empty line and a repeated word: only DIT and DAH may come out, so
  // a lesson of 30 words has to repeat them.
  WriteFile("mine.txt", "Dit, dah!\n\n  dit\n");
  ASSERT_EQ(Run({"--word-list", "mine.txt", "--count", "30", "--seed", "4", "--print"}), 0);
  EXPECT_TRUE(std::regex_match(err_.str(), std::regex("((DIT|DAH)\n){30}")));
}

struct BadListCase {
  const char* name;
  const char* text;  // nullptr: no such file
  const char* message;
};

TEST_F(BatchLessonTest, AWordListThatCannotBeUsedWritesNothing) {
  const BadListCase cases[] = {
      {"missing.txt", nullptr, "--word-list missing.txt: cannot be read"},
      {"empty.txt", "", "--word-list empty.txt: the list holds no word that can be keyed"},
      {"signs.txt", "### %%% ,,,\n", "--word-list signs.txt: the list holds no word that can be keyed"},
  };
  for (const BadListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null text leaves the list missing, while an empty one still makes a file; the two give
    // different messages.
    if (c.text != nullptr) WriteFile(c.name, c.text);
    // Taken once the list is written, with the lists of earlier cases still there, so a later
    // difference can only come from the run.
    const auto before = Names();
    EXPECT_EQ(Run({"--word-list", c.name, "--wpm", "20", "-o", "w.mp3"}), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(Names(), before);
  }
}

// A lesson's length in minutes is its playing time at the speed chosen.
TEST_F(BatchLessonTest, MinutesOfPlayingTime) {
  ASSERT_EQ(Run({"--groups", "--minutes", "2", "--wpm", "20", "-o", "g.flac", "--seed", "3"}), 0);
  std::smatch time;
  const std::string summary = out_.str();
  ASSERT_TRUE(std::regex_search(summary, time, std::regex("FLAC, 20 WPM, ([0-9]+):([0-9.]+) of audio")));
  // A time of 1:58.320 gives 60 + 58.32 = 118.32 s. The tolerance below is 114 units, 6.84 s, so
  // 113.16 to 126.84 s passes. Its 19 units are the digit zero: five dashes of 3 and four gaps of
  // 1.
  const double seconds = std::stod(time[1]) * 60 + std::stod(time[2]);
  // A group of five at 20 WPM lasts at most 5 × 19 + 4 × 3 + 7 units of 60 ms.
  EXPECT_NEAR(seconds, 120, (5 * 19 + 4 * 3 + 7) * 0.06);
}

// Along a speed ramp the minutes are playing time too: the lesson is drawn
// at the mean speed of its minutes, not at its first speed.
TEST_F(BatchLessonTest, MinutesOfPlayingTimeAlongARamp) {
  // Text drawn for 120 s at 20 WPM but played at a mean of 30 would last 80 s, far outside the
  // tolerance of 7.84 s.
  for (const std::vector<std::string>& ramp :
       {std::vector<std::string>{"--ramp", "40"}, {"--ramp-step", "10:0.5"}}) {
    SCOPED_TRACE(ramp.front());
    std::vector<std::string> arguments{"--groups", "--minutes", "2", "--wpm", "20",
                                       "-o", "g.wav", "--seed", "3"};
    arguments.insert(arguments.end(), ramp.begin(), ramp.end());
    ASSERT_EQ(Run(arguments), 0) << err_.str();
    std::smatch time;
    const std::string summary = out_.str();
    ASSERT_TRUE(std::regex_search(summary, time, std::regex("([0-9]+):([0-9.]+) of audio")))
        << summary;
    const double seconds = std::stod(time[1]) * 60 + std::stod(time[2]);
    // Within a group at the first speed, and a little for the ramp's ends.
    EXPECT_NEAR(seconds, 120, (5 * 19 + 4 * 3 + 7) * 0.06 + 1);
  }
}

// Two names of one run that are one file are refused before anything is
// written, however the second is spelt: every file stays as it was.
TEST_F(BatchLessonTest, FilesOfOneRunThatAreOneFileAreRefused) {
  WriteFile("T.TXT", "PARIS PARIS");
  WriteFile("z.srt", "old captions");
  WriteFile("q.mid", "old midi");
  WriteFile("les.key.txt", "alpha bravo charlie\n");
  // The link shares no spelling with its target, so comparing path strings alone would not find
  // this clash.
  std::filesystem::create_symlink("q.mid", "link.mid");
  const std::string here = dir().string();
  // Some clashes come from names the run derives itself: -o les.mid gives the key les.key.txt,
  // which is the very list being read. The others spell one file in two ways.
  const struct {
    std::vector<std::string> arguments;
    std::string names;  // the two files named in the message
  } cases[] = {
      {{"--wpm", "20", "--format", "wav", "-o", "z.srt", "--captions", "srt", "T.TXT"},
       "-o z.srt and the captions z.srt"},
      {{"--koch", "3", "--count", "2", "--wpm", "20", "-o", "q.mid", "--key", "./q.mid"},
       "-o q.mid and --key ./q.mid"},
      {{"--koch", "3", "--count", "2", "--wpm", "20", "-o", "q.mid", "--key", here + "/q.mid"},
       "-o q.mid and --key " + here + "/q.mid"},
      {{"--koch", "3", "--count", "2", "--wpm", "20", "-o", "q.mid", "--key", "link.mid"},
       "-o q.mid and --key link.mid"},
      {{"--word-list", "les.key.txt", "--wpm", "20", "-o", "les.mid"},
       "the key les.key.txt and --word-list les.key.txt"},
      {{"--word-list", "./les.key.txt", "--print", "--key", "les.key.txt"},
       "--word-list ./les.key.txt and --key les.key.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    EXPECT_EQ(Run(c.arguments), 2);
    EXPECT_EQ(err_.str(), std::string("morsemid: ") + c.names + " are the same file: nothing was written\n");
    // A run that opened an output before refusing could have emptied it and kept its name, so
    // contents are compared as well as names.
    EXPECT_EQ(ReadFile("z.srt"), "old captions");
    EXPECT_EQ(ReadFile("q.mid"), "old midi");
    EXPECT_EQ(ReadFile("les.key.txt"), "alpha bravo charlie\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"T.TXT", "les.key.txt", "link.mid", "q.mid", "z.srt"}));
  }
}

}  // namespace
}  // namespace morsemid
