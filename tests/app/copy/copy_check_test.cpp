#include "app/copy/copy_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/program_end.h"
#include "support/scripted_terminal.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::ScriptedTerminal;
using testing::Trimmed;

constexpr std::time_t kWhen = 1798162200;  // 2026-12-25T01:30:00Z

class CopyCheckTest : public testing::TempDirTest {
 protected:
  CopyCheckTest() {
    request_.input_name = "NOTES.TXT";
    request_.wpm = 20;
  }

  // A player that tells the text's signs one at a time, each as it
  // sounds with the played time after it, and before the sign of each
  // entry of `typed_while_playing` (its position in the text) the keys of
  // that entry, typed ahead.
  CopyCheckSetup Setup(std::string text,
                       std::vector<std::pair<std::size_t, std::vector<Key>>> typed_while_playing = {}) {
    CopyCheckSetup setup;
    setup.play = [this, text, typed_while_playing](const ConversionRequest& request,
                                                   ConversionListener& listener) {
      played_ = request.input_name;
      listener.TextRead();
      const double total = static_cast<double>(text.size());
      for (std::size_t i = 0; i < text.size(); ++i) {
        for (const auto& [at, keys] : typed_while_playing) {
          if (at != i) continue;
          for (const Key key : keys) terminal_.PressAhead(key);
        }
        listener.Keyed(std::string(1, text[i]));
        listener.Playing(static_cast<double>(i + 1), total);  // a second a sign
      }
      for (const auto& [at, keys] : typed_while_playing) {
        if (at < text.size()) continue;
        for (const Key key : keys) terminal_.PressAhead(key);
      }
      listener.TextKeyed();
    };
    setup.history_path = (dir() / "data/morsemid/history.tsv").string();
    setup.now = [] { return kWhen; };
    return setup;
  }

  static std::vector<Key> Keys(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) {
      keys.push_back(c == '\r' ? keys::kEnter : c == '\b' ? keys::kBackspace : c == '\x1b' ? keys::kEsc : KeyForCharacter(static_cast<std::uint8_t>(c)));
    }
    return keys;
  }

  // The status the check ended the program with, or -1 when it returned.
  int EndOf(const CopyCheckSetup& setup) {
    try {
      warning_ = RunCopyCheck(console_, request_, setup).warning;
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }

  ScriptedTerminal terminal_;
  Console console_{terminal_};
  ConversionRequest request_;
  std::string played_;
  std::optional<std::string> warning_;
};

TEST_F(CopyCheckTest, TheCopyIsScoredShownAndRecorded) {
  terminal_.Type("qucj\bk green fox\r");
  terminal_.Type(" ");  // the key that ends the result screen
  // "the " typed while the text sounds, the rest once it has ended.
  EXPECT_EQ(EndOf(Setup("THE QUICK BROWN FOX", {{2, Keys("th")}, {5, Keys("e ")}})), -1);
  EXPECT_EQ(played_, "NOTES.TXT");
  EXPECT_EQ(warning_, std::nullopt);
  // While it sounds: no echo of the text, the copy as it is typed, the
  // played time on row 22.
  const std::vector<Screen>& shown = terminal_.shown();
  const auto while_sounding = [&shown](std::string_view time) {
    return std::find_if(shown.begin(), shown.end(), [time](const Screen& screen) {
      return Trimmed(screen.RowUtf8(22)).starts_with(" " + std::string(time));
    });
  };
  const auto first = while_sounding("0:01 / 0:19");
  ASSERT_NE(first, shown.end());
  EXPECT_EQ(Trimmed(first->RowUtf8(3)), " Scrivi ciò che senti, come su carta:");
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(Trimmed(first->RowUtf8(row)), "") << row;
  const auto later = while_sounding("0:06 / 0:19");
  ASSERT_NE(later, shown.end());
  EXPECT_EQ(Trimmed(later->RowUtf8(5)), " THE");
  for (int row = 6; row <= 21; ++row) EXPECT_EQ(Trimmed(later->RowUtf8(row)), "") << row;
  // Every key typed while it sounded is in the copy.
  const Screen& report = terminal_.last_shown();
  EXPECT_EQ(Trimmed(report.RowUtf8(3)), " Precisione: 75 % (12 segni giusti su 16)");
  EXPECT_EQ(Trimmed(report.RowUtf8(4)), "");  // heard to the end
  EXPECT_EQ(Trimmed(report.RowUtf8(5)), " Testo  THE QUICK BROWN FOX");
  EXPECT_EQ(Trimmed(report.RowUtf8(6)), " Copia  THE QU_CK GREEN FOX");
  EXPECT_EQ(Trimmed(testing::Columns(report, 19, 30, 80)), "I 1  B 1  O 1  W 1");
  EXPECT_EQ(ReadFile("data/morsemid/history.tsv"),
            std::string(kHistoryHeader) +
                "\n2026-12-25T01:30:00Z\tNOTES.TXT\t20 WPM\t75\tI:1 B:1 O:1 W:1\tcopy\t0\t4\t"
                "T:1/1 H:1/1 E:1/1 Q:1/1 U:1/1 I:1/0 C:1/1 K:1/1 B:1/0 R:1/1 O:2/1 W:1/0 N:1/1 F:1/1 "
                "X:1/1\n");
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(CopyCheckTest, KeysTypedAsTheLastSignSoundsAreKept) {
  terminal_.Type("\r ");
  EXPECT_EQ(EndOf(Setup("CQ DE", {{5, Keys("cq de")}})), -1);
  EXPECT_EQ(Trimmed(terminal_.last_shown().RowUtf8(3)), " Precisione: 100 % (4 segni giusti su 4)");
}

// Enter while the text sounds ends the copy there: what had not sounded
// is not counted, and the result says how far it was heard.
TEST_F(CopyCheckTest, EnterEndsTheCopyWhileTheTextSounds) {
  // The keys are taken as the sign `at` (from 0) has sounded, at
  // `heard`: "CQ DE K1ABC" sounds a sign a second.
  const struct {
    std::size_t at;
    const char* typed;
    const char* heard;
    const char* accuracy;
    const char* text_row;
  } cases[] = {
      {5, "cq de\r", "0:06", " Precisione: 100 % (4 segni giusti su 4)", " Testo  CQ DE"},
      {5, "cq dx\r", "0:06", " Precisione: 75 % (3 segni giusti su 4)", " Testo  CQ DE"},
      {2, "cq\r", "0:03", " Precisione: 100 % (2 segni giusti su 2)", " Testo  CQ"},
      // The D has sounded: it is missed.
      {3, "cq\r", "0:04", " Precisione: 66 % (2 segni giusti su 3)", " Testo  CQ D"},
  };
  for (const auto& with : cases) {
    terminal_.Type(" ");
    EXPECT_EQ(EndOf(Setup("CQ DE K1ABC", {{with.at, Keys(with.typed)}})), -1) << with.typed;
    const Screen& report = terminal_.last_shown();
    EXPECT_EQ(Trimmed(report.RowUtf8(3)), with.accuracy) << with.typed;
    EXPECT_EQ(Trimmed(report.RowUtf8(4)),
              " Interrotta a " + std::string(with.heard) + " / 0:11: conta solo ciò che è suonato.");
    EXPECT_TRUE(Trimmed(report.RowUtf8(5)).starts_with(with.text_row)) << report.RowUtf8(5);
    EXPECT_EQ(terminal_.keys_left(), 0u);
  }
}

TEST_F(CopyCheckTest, AHeadCopyStaysHiddenUntilTheTextEnds) {
  terminal_.Type(" k1abc\r ");
  CopyCheckSetup setup = Setup("CQ DE K1ABC", {{4, Keys("cq de")}});
  setup.head_copy = true;
  EXPECT_EQ(EndOf(setup), -1);
  const std::vector<Screen>& shown = terminal_.shown();
  bool typing_seen = false;
  for (const Screen& screen : shown) {
    const std::string what = Trimmed(screen.RowUtf8(3));
    if (what.starts_with(" Ascolta e scrivi a memoria")) {
      EXPECT_FALSE(typing_seen) << "the hidden screen after the typing screen";
      for (int row = 5; row <= 21; ++row) EXPECT_EQ(Trimmed(screen.RowUtf8(row)), "") << row;
      EXPECT_FALSE(screen.CursorShown());
    } else if (what.starts_with(" Scrivi ciò che hai sentito")) {
      // Once the text has ended the copy typed meanwhile is shown.
      EXPECT_EQ(Trimmed(screen.RowUtf8(5)).substr(0, 6), " CQ DE");
      typing_seen = true;
    }
  }
  EXPECT_TRUE(typing_seen);
  EXPECT_EQ(Trimmed(terminal_.last_shown().RowUtf8(3)), " Precisione: 100 % (9 segni giusti su 9)");
}

TEST_F(CopyCheckTest, EscEndsItWhileTheTextPlaysOrTheCopyIsTyped) {
  EXPECT_EQ(EndOf(Setup("CQ CQ", {{1, {KeyForCharacter('C'), keys::kEsc}}})), kExitNormal);
  terminal_.Type("CQ\x1b");
  EXPECT_EQ(EndOf(Setup("CQ CQ")), kExitNormal);
  EXPECT_FALSE(Exists("data"));  // nothing recorded
}

TEST_F(CopyCheckTest, CtrlCWhileTheTextPlaysEndsWith130) {
  EXPECT_EQ(EndOf(Setup("CQ", {{1, {keys::kBreak}}})), kExitInterrupted);
}

TEST_F(CopyCheckTest, AnUnwritableHistoryIsAWarningAndTheScoreIsStillShown) {
  WriteFile("data", "a file where the folder should be");
  terminal_.Type("SOS\r ");
  EXPECT_EQ(EndOf(Setup("SOS")), -1);
  ASSERT_TRUE(warning_.has_value());
  EXPECT_NE(warning_->find("history"), std::string::npos) << *warning_;
  const Screen& report = terminal_.last_shown();
  EXPECT_EQ(Trimmed(report.RowUtf8(3)), " Precisione: 100 % (3 segni giusti su 3)");
  EXPECT_NE(Trimmed(report.RowUtf8(22)).find("storico"), std::string::npos);
}

TEST_F(CopyCheckTest, WithoutAHomeNothingIsRecorded) {
  CopyCheckSetup setup = Setup("E");
  setup.history_path.reset();
  terminal_.Type("E\r ");
  EXPECT_EQ(EndOf(setup), -1);
  ASSERT_TRUE(warning_.has_value());
  EXPECT_NE(warning_->find("HOME"), std::string::npos) << *warning_;
}

// A Koch lesson the history reached: the screens name it, and the result
// says the lesson that comes next as the history will reach it, by the
// pass mark and the groups heard.
TEST_F(CopyCheckTest, TheLessonReachedAndTheOneComing) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += std::string(i ? " " : "") + "KMURESNA"[i % 8];
  std::string one_wrong = text;
  one_wrong[0] = 'E';
  const struct {
    std::string text;
    std::string typed;
    int pass;
    const char* row;
    const char* coming;
  } cases[] = {
      {text, text, 90, " Prossima lezione: 8, aggiunge P", "lesson 8 next: adds P"},
      {text, one_wrong, 90, " Prossima lezione: 8, aggiunge P", "lesson 8 next: adds P"},  // 96 %
      {text, one_wrong, 100, " Prossima lezione: ancora la 7; si passa con il 100 % di almeno 25 gruppi.",
       "lesson 7 again next: 100 % of at least 25 groups moves on"},
      // 24 groups heard, every one right: too few to move on.
      {text.substr(2), text.substr(2), 90,
       " Prossima lezione: ancora la 7; si passa con il 90 % di almeno 25 gruppi.",
       "lesson 7 again next: 90 % of at least 25 groups moves on"},
  };
  request_.input_name = "KOCH 7";
  request_.koch_lesson = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " at " + std::to_string(c.pass));
    CopyCheckSetup setup = Setup(c.text);
    setup.lesson_reached = true;
    setup.pass_percent = c.pass;
    terminal_.Type(c.typed + "\r ");
    const CopyCheckEnd end = RunCopyCheck(console_, request_, setup);
    EXPECT_EQ(end.coming, c.coming);
    EXPECT_EQ(Trimmed(terminal_.last_shown().RowUtf8(21)), c.row);
    EXPECT_EQ(Trimmed(terminal_.shown().front().RowUtf8(2)),
              " Lezione 7 di Koch, scelta dallo storico: nuovo segno A");
  }
  // Unwritten, the copy moves nobody on, and the summary says so.
  CopyCheckSetup unwritten = Setup(text);
  unwritten.lesson_reached = true;
  unwritten.history_path = (dir() / "file/history.tsv").string();
  WriteFile("file", "a file where the folder should be");
  terminal_.Type(text + "\r ");
  const CopyCheckEnd lost = RunCopyCheck(console_, request_, unwritten);
  EXPECT_TRUE(lost.warning.has_value());
  EXPECT_EQ(lost.coming, "lesson 8 next: adds P (not kept: the history was not written)");
  // The same lesson given by its number: the suggestion at the pass mark,
  // and no name on the screens.
  CopyCheckSetup setup = Setup(text);
  setup.pass_percent = 100;
  terminal_.Type(one_wrong + "\r ");
  const CopyCheckEnd end = RunCopyCheck(console_, request_, setup);
  EXPECT_EQ(end.coming, "");
  EXPECT_EQ(Trimmed(terminal_.last_shown().RowUtf8(21)), "");
  EXPECT_EQ(Trimmed(terminal_.shown().back().RowUtf8(2)), "");
}

TEST(CopyReportOfTest, TheLastLessonPassedComesAgain) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += std::string(i ? " " : "") + "X";
  const CopyReport report = ReportOf(ScoreCopy(text, text), {40, 90, true}, false);
  EXPECT_EQ(report.coming, (CopyReport::ComingLesson{40, "", 90, 25, true}));
  EXPECT_EQ(ComingText(*report.coming), "lesson 40 passed, the last: it comes again");
  EXPECT_EQ(report.next_lesson, std::nullopt);
}

TEST(CopyReportOfTest, AKochLessonPassedAtNinetyPerCent) {
  const CopyScore ninety = ScoreCopy("KMRSU AEKMR", "KMRSU AEKM");  // 9 of 10
  const CopyScore eighty = ScoreCopy("KMRSU AEKMR", "KMRS AEKM");  // 8 of 10
  EXPECT_EQ(ReportOf(ninety, {4}, false).next_lesson, (std::optional<std::pair<int, int>>{{90, 5}}));
  EXPECT_EQ(ReportOf(eighty, {4}, false).next_lesson, std::nullopt);
  EXPECT_EQ(ReportOf(ninety, {}, false).next_lesson, std::nullopt);
  // --pass sets the mark.
  EXPECT_EQ(ReportOf(eighty, {4, 80}, false).next_lesson, (std::optional<std::pair<int, int>>{{80, 5}}));
  EXPECT_EQ(ReportOf(ninety, {4, 95}, false).next_lesson, std::nullopt);
}

TEST(CopyReportOfTest, RecordsTheSourceAndTheSpeed) {
  ConversionRequest request;
  request.input_name = "--text";
  request.wpm = 25;
  request.farnsworth_wpm = 15;
  const CopyRecord record = RecordOf(request, ScoreCopy("AB", "AC"), kWhen);
  EXPECT_EQ(record, (CopyRecord{"2026-12-25T01:30:00Z", "--text", "25 WPM, Farnsworth 15", 50,
                                {{"B", 1}}, kCopyKind, 0, 1, {{"A", 1, 1}, {"B", 1, 0}}, {}}));
}

// The signs heard, each with how often it was sent and copied right, and
// the groups heard: of a Koch lesson, its number too.
TEST(CopyReportOfTest, RecordsEachSignsCountsAndTheGroups) {
  ConversionRequest request;
  request.input_name = "KOCH 3";
  request.wpm = 20;
  request.koch_lesson = 3;
  const CopyRecord record = RecordOf(request, ScoreCopy("KMR RKK MRS", "KMR RK MSS"), kWhen);
  EXPECT_EQ(record.kind, kCopyKind);
  EXPECT_EQ(record.koch_lesson, 3);
  EXPECT_EQ(record.groups, 3);
  EXPECT_EQ(record.signs, (std::vector<CopyRecord::SignCounts>{
                              {"K", 3, 2}, {"M", 2, 2}, {"R", 3, 2}, {"S", 1, 1}}));
  EXPECT_EQ(record.percent, 77);  // 7 of 9
}

}  // namespace
}  // namespace morsemid
