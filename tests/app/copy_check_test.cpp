/*
 * Runs a whole copy check against a scripted terminal, a scripted player and a fixed clock, then
 * looks at the screens, the returned warning and the history file. Setup builds the player, the
 * test queues the typed keys, and EndOf runs the check and turns a ProgramEnd into a status. Keys
 * for the copy must be queued before EndOf, which reads them during the call. The CopyReportOfTest
 * cases call ReportOf and RecordOf directly, without a terminal.
 */
#include "app/copy/copy_check.h"

#include <gtest/gtest.h>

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

  // A player that tells the text's signs, and keys typed while it plays.
  CopyCheckSetup Setup(std::string text, std::vector<Key> typed_while_playing = {}) {
    CopyCheckSetup setup;
    // The text and keys are captured by value because the player runs later, inside RunCopyCheck,
    // when Setup's parameters are gone.
    setup.play = [this, text, typed_while_playing](const ConversionRequest& request,
                                                   ConversionListener& listener) {
      played_ = request.input_name;
      // Queued before the first listener call, so the keys are already waiting when the check
      // first hears from the player.
      for (const Key key : typed_while_playing) terminal_.PressAhead(key);
      listener.TextRead();
      for (const char c : text) listener.Keyed(std::string(1, c));
      listener.TextKeyed();
    };
    setup.history_path = (dir() / "data/morsemid/history.tsv").string();
    setup.now = [] { return kWhen; };
    return setup;
  }

  // The status the check ended the program with, or -1 when it returned.
  int EndOf(const CopyCheckSetup& setup) {
    try {
      // Assigned only on a normal return: after a ProgramEnd, warning_ keeps its earlier value.
      warning_ = RunCopyCheck(console_, request_, setup);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }

  // console_ is built from terminal_, and members are initialised in order of declaration, so
  // terminal_ must stay above it.
  ScriptedTerminal terminal_;
  Console console_{terminal_};
  ConversionRequest request_;
  std::string played_;
  std::optional<std::string> warning_;
};

TEST_F(CopyCheckTest, TheCopyIsScoredShownAndRecorded) {
  terminal_.Type("the qucj\bk green fox\r");
  terminal_.Type(" ");  // the key that ends the result screen
  EXPECT_EQ(EndOf(Setup("THE QUICK BROWN FOX", {KeyForCharacter('Z'), keys::kEnter})), -1);
  EXPECT_EQ(played_, "NOTES.TXT");
  EXPECT_EQ(warning_, std::nullopt);
  // The first screen shown is the listening screen, with no echo.
  const Screen& listening = terminal_.shown().front();
  EXPECT_NE(Trimmed(listening.RowUtf8(3)).find("Ascolta"), std::string::npos);
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(Trimmed(listening.RowUtf8(row)), "") << row;
  // The keys typed while it played are no part of the copy.
  const Screen& report = terminal_.last_shown();
  EXPECT_EQ(Trimmed(report.RowUtf8(3)), " Precisione: 75 % (12 segni giusti su 16)");
  EXPECT_EQ(Trimmed(report.RowUtf8(5)), " Testo  THE QUICK BROWN FOX");
  EXPECT_EQ(Trimmed(report.RowUtf8(6)), " Copia  THE QU_CK GREEN FOX");
  // An error counts against the sign that was sent, not the key typed for it.
  EXPECT_EQ(Trimmed(testing::Columns(report, 19, 30, 80)), "I 1  B 1  O 1  W 1");
  EXPECT_EQ(ReadFile("data/morsemid/history.tsv"),
            std::string(kHistoryHeader) +
                "\n2026-12-25T01:30:00Z\tNOTES.TXT\t20 WPM\t75\tI:1 B:1 O:1 W:1\n");
  EXPECT_EQ(terminal_.keys_left(), 0u);
}

TEST_F(CopyCheckTest, EscEndsItWhileTheTextPlaysOrTheCopyIsTyped) {
  EXPECT_EQ(EndOf(Setup("CQ CQ", {KeyForCharacter('C'), keys::kEsc})), kExitNormal);
  // Queued only after the first run has ended, so that run cannot read these keys; here Esc
  // interrupts the typing, not the playing.
  terminal_.Type("CQ\x1b");
  EXPECT_EQ(EndOf(Setup("CQ CQ")), kExitNormal);
  EXPECT_FALSE(Exists("data"));  // nothing recorded
}

TEST_F(CopyCheckTest, CtrlCWhileTheTextPlaysEndsWith130) {
  EXPECT_EQ(EndOf(Setup("CQ", {keys::kBreak})), kExitInterrupted);
}

TEST_F(CopyCheckTest, AnUnwritableHistoryIsAWarningAndTheScoreIsStillShown) {
  // history_path leads through data/, so a plain file of that name keeps its folders from being
  // made.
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

TEST(CopyReportOfTest, AKochLessonPassedAtNinetyPerCent) {
  const CopyScore ninety = ScoreCopy("KMRSU AEKMR", "KMRSU AEKM");  // 9 of 10
  const CopyScore eighty = ScoreCopy("KMRSU AEKMR", "KMRS AEKM");  // 8 of 10
  // Lesson 4 at exactly 90 % offers lesson 5; 80 % offers none, and neither does 90 % when no
  // lesson is given.
  EXPECT_EQ(ReportOf(ninety, 4, false).next_lesson, (std::optional<std::pair<int, int>>{{90, 5}}));
  EXPECT_EQ(ReportOf(eighty, 4, false).next_lesson, std::nullopt);
  EXPECT_EQ(ReportOf(ninety, std::nullopt, false).next_lesson, std::nullopt);
}

TEST(CopyReportOfTest, RecordsTheSourceAndTheSpeed) {
  ConversionRequest request;
  request.input_name = "--text";
  request.wpm = 25;
  request.farnsworth_wpm = 15;
  const CopyRecord record = RecordOf(request, ScoreCopy("AB", "AC"), kWhen);
  EXPECT_EQ(record, (CopyRecord{"2026-12-25T01:30:00Z", "--text", "25 WPM, Farnsworth 15", 50,
                                {{"B", 1}}}));
}

}  // namespace
}  // namespace morsemid
