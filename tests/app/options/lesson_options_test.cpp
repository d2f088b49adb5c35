/*
 * Checks how a command line for a generated lesson is accepted or refused, where its answer key
 * goes, and how past copy results steer the next lesson. The table-driven tests feed argument
 * lists to ParseCommandLine and look at the action, the error text or the path KeyPathFor derives.
 * The fixture tests go on to LessonFrom, which turns the parsed line into a request, a summary and
 * a warning. Those tests share a history file under a temporary XDG_DATA_HOME, so the order of the
 * appends and the parses matters: each parse sees the records written so far.
 */
#include "app/options/lesson_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/options/command_line.h"
#include "app/copy/copy_history.h"
#include "convert/lessons/koch_order.h"
#include "convert/lessons/lesson.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// One command line and the outcome it must have. A row should be good apart from the fault it
// tests, or another check may answer first: most rows carry --print so that the error about a
// missing output does not hide theirs.
struct RefusalCase {
  std::vector<std::string> arguments;
  // Matched as a substring, so a row can give just the telling start of a long message. An empty
  // string means the opposite of a refusal: the line must be accepted.
  const char* message;  // a part of the usage error
};

// Each bad lesson is a usage error that names the option and what it takes.
TEST(LessonOptionsTest, BadLessonsAreUsageErrors) {
  const std::string out = "-o";
  // Ranges are probed just outside their ends, as with --koch 0 and 41 or --pass 49 and 101, while
  // --pass 100 is accepted. The seed 18446744073709551616 is 2 to the 64th, one more than an
  // unsigned 64-bit number holds. Words are matched by case, so Auto is not auto.
  const RefusalCase cases[] = {
      {{"--koch", "0", "--print"}, "--koch 0: the Koch lesson must be from 1 to 40, or auto"},
      {{"--koch", "41", "--print"}, "--koch 41: the Koch lesson must be from 1 to 40, or auto"},
      {{"--koch", "five", "--print"}, "--koch needs a whole number from 1 to 40 or auto, not 'five'"},
      {{"--koch", "Auto", "--print"}, "--koch needs a whole number from 1 to 40 or auto, not 'Auto'"},
      {{"--groups", "--chars", "#%&", "--print"}, "--chars #%&: the set holds no character"},
      {{"--groups", "--chars", "<AR>", "--print"}, ""},  // A and R without --extended
      {{"--groups", "--group-size", "0", "--print"}, "--group-size 0: give N or MIN-MAX, from 1 to 20"},
      {{"--groups", "--group-size", "21", "--print"}, "--group-size 21"},
      {{"--groups", "--group-size", "3-21", "--print"}, "--group-size 3-21"},
      {{"--groups", "--group-size", "6-4", "--print"}, "--group-size 6-4"},
      {{"--groups", "--group-size", "-4", "--print"}, "--group-size -4"},
      {{"--groups", "--count", "5", "--minutes", "2", "--print"}, "with --count or with --minutes"},
      {{"--groups", "--count", "0", "--print"}, "--count 0: the number of groups must be from 1"},
      {{"--groups", "--minutes", "0.05", "--print"}, "--minutes 0.05: the playing time must be from 0.1 to 600"},
      {{"--groups", "--minutes", "601", "--print"}, "--minutes 601"},
      {{"--groups", "--minutes", "nan", "--print"}, "--minutes needs a number from 0.1 to 600, not 'nan'"},
      {{"--groups", "--seed", "18446744073709551616", "--print"}, "--seed 18446744073709551616"},
      {{"--groups", "--seed", "-1", "--print"}, "--seed -1"},
      {{"--koch", "3", "--calls", "--print"}, "give one kind of lesson"},
      {{"--words", "--word-list", "x", "--groups", "--print"}, "give one kind of lesson"},
      {{"--count", "5", "--print", "A"}, "--count shapes a generated lesson"},
      {{"--seed", "5", "--wpm", "20", "A"}, "--seed shapes a generated lesson"},
      {{"--koch", "3", "--chars", "AB", "--print"}, "--chars goes with --groups"},
      {{"--calls", "--group-size", "3", "--print"}, "--group-size goes with --koch or --groups"},
      {{"--words", "--weight", "E", "--print"}, "--weight goes with --koch, --groups or --drill"},
      {{"--koch", "2", "--weight", "Q", "--print"}, "--weight Q: Q is not among the lesson's characters"},
      {{"--koch", "auto", "--pass", "49", "--print"}, "--pass 49: the pass mark must be from 50 to 100 per cent"},
      {{"--koch", "auto", "--pass", "101", "--print"}, "--pass 101: the pass mark must be from 50 to 100"},
      {{"--koch", "auto", "--pass", "9x", "--print"}, "--pass needs a whole number from 50 to 100, not '9x'"},
      {{"--koch", "3", "--pass", "80", "--print"}, "--pass is the mark a copy of a Koch lesson passes at: give --koch auto, or a lesson with --copy"},
      {{"--groups", "--pass", "80", "--print"}, "--pass is the mark"},
      {{"--pass", "80", "--wpm", "20", "A"}, "--pass is the mark"},
      {{"--koch", "auto", "--pass", "80", "--print"}, ""},
      {{"--koch", "auto", "--pass", "100", "--wpm", "20", out, "a.mp3"}, ""},
      {{"--koch", "2", "--print", "NOTES"}, "give no NAME"},
      {{"--koch", "2", "--print", "--text", "CQ"}, "give neither --text nor -"},
      {{"--koch", "2", "--print", "-"}, "give neither --text nor -"},
      {{"--koch", "2", "--wpm", "20"}, "needs -o PATH, --play, --print or --copy"},
      {{"--koch", "2", out, "a.mid"}, ""},  // the screens ask for the speed
      {{"--koch", "2", "--wpm", "20", out, "a.mid", "--key", "a.mid"}, "--key a.mid: the key must not be"},
      {{"--koch", "2", "--wpm", "20", out, "a.mp3", "--captions", "srt", "--key", "a.srt"},
       "--key a.srt: the key must not be the caption file"},
      // A drill: on the screens, of one set of signs, within its speeds. A
      // line it takes ends at the terminal the tests do not have.
      {{"--drill", "--koch", "3", "--wpm", "20"}, "--drill needs a terminal"},
      {{"--drill", "--chars", "EISH", "--max-wpm", "60"}, "--drill needs a terminal"},
      {{"--drill", "--speak", "--weight", "Q", "--count", "9"}, "--drill needs a terminal"},
      {{"--drill", "--calls", "--wpm", "20"}, "--drill drills the signs of --koch N, of --chars or every sign"},
      {{"--drill", "--koch", "3", "--chars", "AB"}, "a drill takes the signs of --koch N or of --chars, not both"},
      {{"--drill", "--extended", "--chars", "E<AR>"}, "<AR> cannot be typed with one key"},
      {{"--drill", "--wpm", "4", "--count", "3"}, "--wpm 4: a drill's speed must be from 5 to 60"},
      {{"--drill", "--cpm", "100", "--count", "3"}, "a drill's speeds are in words per minute"},
      {{"--drill", "--max-wpm", "61", "--chars", "E"}, "--max-wpm 61: the fastest speed must be from 5 to 60"},
      {{"--drill", "--wpm", "20", "--max-wpm", "15"}, "must not be below --wpm 20"},
      {{"--koch", "3", "--max-wpm", "25", "--print"}, "--max-wpm goes with --drill"},
      {{"--drill", "--wpm", "20", out, "a.wav"}, "--drill plays on the screens and writes no file"},
      {{"--drill", "--print", "--count", "5"}, "--drill plays on the screens and writes no file"},
      {{"--drill", "--copy", "--count", "5"}, "--drill plays on the screens and writes no file"},
      {{"--drill", "--group-size", "2", "--count", "5"}, "--group-size shapes groups"},
      {{"--drill", "--text", "CQ", "--count", "5"}, "give neither --text nor -"},
      {{"--drill", "--count", "5", "NOTES"}, "give no NAME"},
  };
  for (const RefusalCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // Reads three arguments without a check, so each row of the table must have at least three.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
    // This case needs its own branch: find with an empty string returns 0, not npos, so the
    // message check below would pass for whatever text the error held.
    if (std::string(c.message).empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
      continue;
    }
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each row that fails, with
    // the trace telling which.
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

TEST(LessonOptionsTest, GoodLessonsPass) {
  // The accepted side of the limits: lessons 1 and 40, 0.1 and 600 minutes, and the seed
  // 18446744073709551615, the largest unsigned 64-bit number. The second row also shows that a
  // lower-case k is taken as a weight for a Koch lesson, and the third that <AR> counts as one
  // sign once --extended is given.
  const std::vector<std::vector<std::string>> good = {
      {"--koch", "40", "--print"},
      {"--koch", "1", "--weight", "k", "--group-size", "2-7", "--count", "3", "--print"},
      {"--groups", "--chars", "abc<AR>", "--extended", "--weight", "<AR>", "--print"},
      {"--calls", "--minutes", "0.1", "--wpm", "20", "-o", "c.mp3", "--seed", "18446744073709551615"},
      {"--words", "--minutes", "600", "--cpm", "100", "-o", "w.mid", "--key", "answers.txt"},
      {"--word-list", "mine.txt", "--count", "1000000", "--print"},
  };
  for (const auto& arguments : good) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << arguments[0] << ": " << line.error;
    // Naming a kind of lesson is enough to make the line a generated one, whether the signs come
    // from a Koch lesson, groups, calls, words or a word list.
    EXPECT_TRUE(line.generated());
  }
}

struct KeyCase {
  std::vector<std::string> arguments;
  // No value means that no key file is due, which is the case for --print without --key.
  std::optional<std::string> key;
};

TEST(LessonOptionsTest, TheKeyGoesBesideTheOutputOrWhereKeySays) {
  // The key path is the output path with its extension replaced by .key.txt, and just a dot in the
  // last part of the path can start an extension. So a.b/c.d.mid loses .mid and gives
  // a.b/c.d.key.txt, dir.d/lesson keeps the dot of its directory, and .hidden is a whole name
  // whose leading dot is no extension. A path given with --key is used as it stands.
  const KeyCase cases[] = {
      {{"--koch", "5", "--wpm", "20", "-o", "x.mp3"}, "x.key.txt"},
      {{"--koch", "5", "--wpm", "20", "--format", "wav", "-o", "dir.d/lesson"}, "dir.d/lesson.key.txt"},
      {{"--koch", "5", "--wpm", "20", "-o", "a.b/c.d.mid"}, "a.b/c.d.key.txt"},
      {{"--koch", "5", "--wpm", "20", "--format", "wav", "-o", ".hidden"}, ".hidden.key.txt"},
      {{"--koch", "5", "--wpm", "20", "-o", "x.mp3", "--key", "k"}, "k"},
      {{"--koch", "5", "--print"}, std::nullopt},
      {{"--koch", "5", "--print", "--key", "k.txt"}, "k.txt"},
  };
  for (const KeyCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // A line that was refused has no meaningful output path, so the test stops here instead of
    // comparing keys.
    ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    EXPECT_EQ(KeyPathFor(line), c.key) << c.arguments[c.arguments.size() - 1];
  }
}

// --weak: the signs the last copy checks got wrong, as often as they did,
// on top of the lesson's own weights; a sign the lesson does not draw is
// left out, and without a history the lesson is as without --weak.
class WeakSignsTest : public testing::TempDirTest {
 protected:
  // The base class goes first because dir() is needed for the new value. From here on the history
  // is looked for in the temporary directory, not in the data of the user who runs the tests.
  void SetUp() override {
    TempDirTest::SetUp();
    const char* before = std::getenv("XDG_DATA_HOME");
    // The text is copied because the pointer from getenv may no longer hold the old value after
    // setenv.
    if (before != nullptr) saved_ = before;
    setenv("XDG_DATA_HOME", dir().c_str(), 1);
  }
  // The environment belongs to the whole process, so the old value must be back before the next
  // test runs. A variable that was not set is removed rather than set to an empty string, which
  // would be a different state.
  void TearDown() override {
    if (saved_) {
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    TempDirTest::TearDown();
  }
  // Parses and chooses afresh on each call, so the result reflects the history as it is at that
  // moment. With no request it records a failure and returns an empty list, so a caller that
  // expects an empty list cannot pass by mistake.
  std::vector<std::string> Weighted(const std::vector<std::string>& arguments) {
    const LessonChoice choice = LessonFrom(ParseCommandLine(arguments));
    EXPECT_TRUE(choice.request.has_value());
    return choice.request ? choice.request->weighted : std::vector<std::string>{};
  }

 private:
  // Empty when the variable was not set before the test; a variable set to an empty string still
  // has a value here.
  std::optional<std::string> saved_;
};

TEST_F(WeakSignsTest, MissedSignsWeighTheGroups) {
  const std::vector<std::string> koch = {"--koch", "5", "--count", "10", "--print", "--weak"};
  EXPECT_TRUE(Weighted(koch).empty());  // no history yet
  // Must name the same file that LessonFrom finds through XDG_DATA_HOME, or the records below
  // would go unread.
  const std::string path = (dir() / "morsemid" / kHistoryFileName).string();
  // The record gives the time, the lesson's name, the speed, the per cent copied, the missed signs
  // with their counts, the kind, the Koch lesson and the number of groups. The append yields a
  // value that tests false when it succeeds.
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-24T10:00:00Z", "KOCH 5", "20 WPM", 80,
                                      {{"S", 2}, {"Q", 1}}, kCopyKind, 5, 2, {}, {}}));
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-25T10:00:00Z", "KOCH 5", "20 WPM", 90, {{"M", 1}}, kCopyKind, 5, 2, {}, {}}));
  // K M U R E S: Q is not drawn.
  std::vector<std::string> weighted = Weighted(koch);
  // Sorted so that the test fixes how often each sign appears but not the order in which they are
  // listed.
  std::sort(weighted.begin(), weighted.end());
  // Misses add up over the sessions and a sign is repeated once for each miss: two of S from the
  // first record and one of M from the second.
  EXPECT_EQ(weighted, (std::vector<std::string>{"M", "S", "S"}));
  // Without --weak the history changes nothing.
  EXPECT_TRUE(Weighted({"--koch", "5", "--count", "10", "--print"}).empty());
}

// --weak says which signs it weights, or that it has none to.
TEST_F(WeakSignsTest, TheSummarySaysWhatWasWeighted) {
  const std::vector<std::string> koch = {"--koch", "5", "--count", "10", "--print", "--weak"};
  EXPECT_EQ(LessonFrom(ParseCommandLine(koch)).chosen_as,
            ", not weighted: the last 10 sessions missed none of its characters");
  const std::string path = (dir() / "morsemid" / kHistoryFileName).string();
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-24T10:00:00Z", "KOCH 5", "20 WPM", 80,
                                      {{"S", 1}, {"Q", 4}, {"M", 3}}, kCopyKind, 5, 2, {}, {}}));
  // Q has the most misses, 4, yet is not named, since lesson 5 does not draw it. The summary names
  // each weighted sign once, however often it was missed.
  EXPECT_EQ(LessonFrom(ParseCommandLine(koch)).chosen_as, ", weighted to M S, missed most in the last 10 sessions");
  // The misses are still in the history here, so the empty summary comes from leaving out --weak.
  EXPECT_EQ(LessonFrom(ParseCommandLine({"--koch", "5", "--print"})).chosen_as, "");
}

// --koch auto: the lesson the history has reached, weighted as --weak
// weights it, and the summary says which and why; --weight is checked
// against that lesson's signs.
TEST_F(WeakSignsTest, TheKochLessonReached) {
  // Takes one command line through both steps, parsing it again each time so that records appended
  // in between count.
  const auto chosen = [](std::vector<std::string> arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    return LessonFrom(line);
  };
  const std::vector<std::string> auto_lesson = {"--koch", "auto", "--count", "10", "--print"};
  LessonChoice choice = chosen(auto_lesson);
  ASSERT_TRUE(choice.request.has_value());
  EXPECT_EQ(choice.request->koch_lesson, 1);
  EXPECT_EQ(LessonName(*choice.request), "KOCH 1");
  EXPECT_EQ(choice.chosen_as, ", the first lesson, no Koch lesson copied yet, not weighted: the last 10 "
                              "sessions missed none of its characters");
  EXPECT_EQ(choice.warning, "");
  // The parse itself depends on the history: with no records auto stands for lesson 1, which does
  // not hold U. The same arguments are accepted further down, once lesson 2 is reached.
  EXPECT_NE(ParseCommandLine({"--koch", "auto", "--weight", "U", "--print"}).error.find(
                "--weight U: U is not among the lesson's characters"),
            std::string::npos);

  const std::string path = (dir() / "morsemid" / kHistoryFileName).string();
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-24T10:00:00Z", "KOCH 1", "20 WPM", 100, {}, kCopyKind, 1, 25, {}, {}}));
  // A copy of a text, with Koch lesson 0. Its 70 per cent does not hold back the Koch lesson, but
  // its missed signs count towards the weights.
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-24T11:00:00Z", "X.TXT", "20 WPM", 70, {{"U", 2}, {"Q", 1}}, kCopyKind, 0, 3, {}, {}}));
  choice = chosen(auto_lesson);
  ASSERT_TRUE(choice.request.has_value());
  // The 100 per cent on lesson 1 is a pass, so the choice moves on by one lesson.
  EXPECT_EQ(choice.request->koch_lesson, 2);
  EXPECT_EQ(choice.request->weighted, (std::vector<std::string>{"U", "U"}));  // Q is not drawn
  EXPECT_EQ(choice.chosen_as, ", after 100 % of 25 groups of lesson 1, weighted to U, missed most in the last 10 sessions");
  EXPECT_EQ(ParseCommandLine({"--koch", "auto", "--weight", "U", "--print"}).error, "");
  // With --weak too the weights are not doubled.
  std::vector<std::string> weak = auto_lesson;
  weak.push_back("--weak");
  // Auto already weights by the misses, so adding --weak must leave two of U, not four.
  EXPECT_EQ(chosen(weak).request->weighted, (std::vector<std::string>{"U", "U"}));

  // Under the pass mark the lesson stays.
  ASSERT_FALSE(AppendToHistory(path, {"2026-12-25T10:00:00Z", "KOCH 2", "20 WPM", 89, {}, kCopyKind, 2, 25, {}, {}}));
  // The 89 per cent just recorded for lesson 2 is below the mark used when --pass is not given, so
  // lesson 2 is chosen again.
  EXPECT_EQ(chosen(auto_lesson).request->koch_lesson, 2);
  std::vector<std::string> lower = auto_lesson;
  lower.insert(lower.end(), {"--pass", "85"});
  // The same record judged by a lower mark: 89 is at least 85, so lesson 2 counts as passed and
  // lesson 3 follows.
  EXPECT_EQ(chosen(lower).request->koch_lesson, 3);

  // A line that is not a record: one warning naming it, the rest counted.
  WriteFile("morsemid/history.tsv", ReadFile("morsemid/history.tsv") + "not\ta record\n");
  choice = chosen(auto_lesson);
  EXPECT_EQ(choice.request->koch_lesson, 2);
  EXPECT_EQ(choice.warning, "--koch auto: " + path + ": line 5 is not a record of the history: it was passed over");
}

// The expected texts are built from the same constants and functions that set the limits, so
// changing a range without the help following it fails here.
TEST(LessonOptionsTest, HelpTakesItsFiguresFromTheRanges) {
  const std::string usage = UsageText();
  EXPECT_NE(usage.find("lesson N (1 to " + std::to_string(LastKochLesson()) + ")"),
            std::string::npos);
  EXPECT_NE(usage.find("1 to " + std::to_string(kLongestGroup) + " characters a group (default " +
                       std::to_string(kDefaultGroupSize) + ")"),
            std::string::npos);
  // Writes a number the way the help does. std::to_string gives six decimals, so 0.1 becomes
  // 0.100000 and is cut back to 0.1, while 600.000000 is cut to 600. and then loses its point. The
  // point stops the trimming, which keeps the zeros of 600 itself.
  const auto figure = [](double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  EXPECT_NE(usage.find("M minutes (" + figure(kShortestLessonMinutes) + " to " +
                       figure(kLongestLessonMinutes) + "; default " +
                       figure(kDefaultLessonMinutes) + ")"),
            std::string::npos);
}

}  // namespace
}  // namespace morsemid
