#include "app/screens/program_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/options/command_line.h"
#include "core/code_page.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::Columns;
using testing::Trimmed;

using testing::ScriptedTerminal;

bool IsBlank(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (Trimmed(screen.RowText(row)) != "") return false;
  }
  return true;
}

class ProgramDriverTest : public testing::TempDirTest {
 protected:
  RunOutcome Run(const std::string& command_line_name) {
    CommandLine command_line;
    if (!command_line_name.empty()) command_line.names = {command_line_name};
    return RunInteractive(console_, command_line);
  }
  // The screen as the run left it.
  const Screen& Final() const { return console_.screen(); }
  // The keys that choose words per minute and type a speed.
  void ChooseWpm(const std::string& speed) {
    terminal_.Press(keys::kDown);
    terminal_.Press(keys::kEnter);
    terminal_.Type(speed + "\r");
  }
  // The screen shown while the program waited for its last key.
  const Screen& BeforeLastKey() const { return terminal_.last_shown(); }
  ScriptedTerminal terminal_;
  Console console_{terminal_};
};

TEST_F(ProgramDriverTest, CommandLinePathShowsTitleThenConverts) {
  WriteFile("notes.txt", "E E\r\n");
  ChooseWpm("12");
  terminal_.Type("x");
  const RunOutcome outcome = Run("NOTES");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.message, "");

  const Screen& title = terminal_.shown().front();
  EXPECT_EQ(Columns(title, 1, 1, 28), "╒══════════════════════════╕");
  EXPECT_EQ(Columns(title, 10, 1, 28), "╘══════════════════════════╛");
  EXPECT_EQ(Columns(title, 5, 5, 13), "NOTES.TXT");
  EXPECT_EQ(title.At(5, 5), (Cell{'N', 14, 1}));
  EXPECT_EQ(Columns(title, 15, 1, 32), std::string(32, ' '));  // no hint with 9 rows
  EXPECT_EQ(Columns(title, 1, 53, 80), "╒══════════════════════════╕");

  const Screen& done = BeforeLastKey();
  EXPECT_EQ(Trimmed(done.RowText(8)), "E E");
  EXPECT_EQ(Trimmed(done.RowText(10)), " 88");  // 94 bytes: "E E" keys two dots
  EXPECT_EQ(Columns(done, 25, 30, 48), "  Creato File.MID  ");
  EXPECT_EQ(done.At(25, 30).foreground, 11);
  EXPECT_EQ(done.At(25, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(done.At(25, 80), (Cell{' ', 0, 7}));
  EXPECT_TRUE(IsBlank(Final()));

  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.MID", "notes.txt"}));
  const std::string midi = ReadFile("NOTES.MID");
  ASSERT_EQ(midi.size(), 94u);
  EXPECT_EQ(midi.substr(34, 3), "\x01\x86\xA0");
  EXPECT_EQ(midi.substr(55, 10), " [12 WPM] ");
}

TEST_F(ProgramDriverTest, CharactersPerMinuteGiveTheSameFileAsTheirWordsPerMinute) {
  WriteFile("A.TXT", "PARIS");
  terminal_.Type("\r55\rx");  // CPM 55: 11 WPM
  ASSERT_EQ(Run("A").status, 0);
  const std::string by_cpm = ReadFile("A.MID");
  ChooseWpm("11");
  terminal_.Type("x");
  ASSERT_EQ(Run("A").status, 0);
  EXPECT_EQ(ReadFile("A.MID"), by_cpm);
  EXPECT_EQ(by_cpm.substr(34, 3), "\x01\xAA\x22");
}

// The spacing options of the command line apply to the conversion the
// screens start, at the speed chosen there.
TEST_F(ProgramDriverTest, SpacingOptionsApplyAtTheSpeedChosenOnTheScreen) {
  struct Case {
    std::vector<std::string> arguments;
    std::string wpm;
    std::string label;
  };
  const Case cases[] = {
      {{"--farnsworth", "10", "A"}, "15", " [15 WPM, Farnsworth 10] "},
      {{"--word-space", "5", "A"}, "12", " [12 WPM, word space +5] "},
      {{"--farnsworth", "5", "--word-space", "1", "A"},
       "20",
       " [20 WPM, Farnsworth 05, word space +1] "},
      // Chosen at the overall speed: the standard spacing.
      {{"--farnsworth", "10", "A"}, "10", " [10 WPM] "},
      // The menu's conversion too.
      {{"--farnsworth", "10"}, "15", " [15 WPM, Farnsworth 10] "},
  };
  WriteFile("A.TXT", "PARIS PARIS");
  for (const auto& [arguments, wpm, label] : cases) {
    SCOPED_TRACE(label);
    if (arguments.size() % 2 == 0) terminal_.Press(keys::kEnter);  // the menu's one file
    ChooseWpm(wpm);
    terminal_.Type("x");
    ASSERT_EQ(RunInteractive(console_, ParseCommandLine(arguments)).status, 0);
    EXPECT_EQ(ReadFile("A.MID").substr(55, label.size()), label);
  }
}

// A speed chosen below the overall speed is refused as --wpm's would be:
// a usage error, said once the terminal is restored, and nothing written.
TEST_F(ProgramDriverTest, ASpeedBelowTheOverallSpeedIsAUsageError) {
  WriteFile("A.TXT", "PARIS PARIS");
  for (const auto& [arguments, wpm] :
       {std::pair<std::vector<std::string>, std::string>{{"--farnsworth", "18", "A"}, "6"},
        {{"--farnsworth", "11", "--word-space", "2", "A"}, "10"},
        {{"--farnsworth", "10"}, "9"}}) {
    SCOPED_TRACE(wpm);
    if (arguments.size() % 2 == 0) terminal_.Press(keys::kEnter);  // the menu's one file
    ChooseWpm(wpm);
    const RunOutcome outcome = RunInteractive(console_, ParseCommandLine(arguments));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.message, "--farnsworth " + arguments[1] +
                                   ": the overall speed must not be above the speed of the "
                                   "characters, " + wpm + " words per minute");
    EXPECT_TRUE(IsBlank(Final()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
  }
}

TEST_F(ProgramDriverTest, RefusedNameBeepsAndEndsOnTheTitleScreen) {
  const RunOutcome outcome = Run("NOTES.DOC");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.message.find("NOTES.DOC"), std::string::npos);
  EXPECT_EQ(terminal_.beeps(), 1);
  EXPECT_EQ(Columns(terminal_.last_shown(), 1, 1, 28), "╒══════════════════════════╕");
  EXPECT_EQ(Columns(Final(), 1, 53, 80), "╒══════════════════════════╕");
  EXPECT_EQ(Columns(Final(), 5, 5, 13), std::string(9, ' '));
  EXPECT_TRUE(Names().empty());
}

TEST_F(ProgramDriverTest, KeysTypedAheadOfTheSpeedBoxAreDropped) {
  WriteFile("NOTES.TXT", "T");
  for (int i = 0; i < 32; ++i) terminal_.PressAhead(keys::kEsc);  // would leave the speed box
  ChooseWpm("8");
  terminal_.Type("x");
  EXPECT_EQ(Run("NOTES").status, 0);
  EXPECT_TRUE(Exists("NOTES.MID"));
}

TEST_F(ProgramDriverTest, OnlyThirtyTwoKeysTypedAheadAreDropped) {
  WriteFile("NOTES.TXT", "T");
  for (int i = 0; i < 33; ++i) terminal_.PressAhead(keys::kEsc);  // the 33rd reaches the box
  EXPECT_EQ(Run("NOTES").status, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT"}));
  EXPECT_EQ(Utf8FromCp437(terminal_.last_shown().RowText(3).substr(59, 17)), " Caratteri p.m.  ");
}

TEST_F(ProgramDriverTest, EscInTheSpeedBoxWritesNothing) {
  WriteFile("NOTES.TXT", "CQ");
  terminal_.Press(keys::kEsc);
  EXPECT_EQ(Run("NOTES").status, 0);
  EXPECT_TRUE(IsBlank(Final()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT"}));
}

TEST_F(ProgramDriverTest, MissingTextIsTheErrorStop) {
  ChooseWpm("10");
  terminal_.Type("x");
  const RunOutcome outcome = Run("NOTES");
  EXPECT_EQ(outcome.status, 255);
  EXPECT_NE(outcome.message.find("File not found"), std::string::npos);
  EXPECT_NE(outcome.message.find("NOTES.TXT"), std::string::npos);
  const Screen& stop = Final();
  // After the speed entry (row 6) and the line end of the reading: the
  // message after a line end, then a line end, an empty row and the prompt.
  EXPECT_EQ(Trimmed(stop.RowUtf8(8)).substr(0, 14), "File not found");
  EXPECT_EQ(Trimmed(stop.RowUtf8(10)), "Hit any key to return to system");
  EXPECT_TRUE(Names().empty());
}

// Keys typed while the file was written must not end the error stop before
// the user has seen its message: they are dropped, and only the next key
// counts.
TEST_F(ProgramDriverTest, ErrorStopDropsKeysTypedAheadBeforeItsKey) {
  WriteFile("NOTES.TXT", "");
  ChooseWpm("10");  // five keys
  terminal_.PressAheadAfter(5, KeyForCharacter('y'));
  terminal_.PressAheadAfter(5, keys::kEsc);
  terminal_.Type("x");
  EXPECT_EQ(Run("NOTES").status, 255);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(Trimmed(terminal_.last_shown().RowUtf8(10)), "Hit any key to return to system");
}

TEST_F(ProgramDriverTest, ErrorStopKeepsAnEarlierOutputFile) {
  WriteFile("NOTES.TXT", "");
  WriteFile("NOTES.MID", "earlier");
  ChooseWpm("10");
  terminal_.Type("x");
  EXPECT_EQ(Run("NOTES").status, 255);
  EXPECT_EQ(ReadFile("NOTES.MID"), "earlier");
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.MID", "NOTES.TXT"}));
}

TEST_F(ProgramDriverTest, CtrlCWhileTheErrorStopWaitsEndsWith130) {
  ChooseWpm("10");
  terminal_.Press(keys::kBreak);
  EXPECT_EQ(Run("NOTES").status, 130);
}

TEST_F(ProgramDriverTest, NoTextFilesShowTheNoticeAndPause) {
  WriteFile("readme.md", "not a text for the menu");
  const RunOutcome outcome = Run("");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(terminal_.timed_waits(), 1);
  const Screen& notice = terminal_.last_shown();
  EXPECT_EQ(Columns(notice, 9, 30, 49), "┌──────────────────┐");
  EXPECT_EQ(Columns(notice, 10, 30, 49), "│ Nessun  file.TXT │");
  EXPECT_EQ(Columns(notice, 11, 30, 49), "└──────────────────┘");
  EXPECT_EQ(notice.At(9, 30).foreground, 23);
  EXPECT_EQ(notice.At(10, 49).foreground, 23);
  EXPECT_EQ(notice.At(10, 31).foreground, 14);
  EXPECT_EQ(notice.At(10, 48).foreground, 14);
  EXPECT_TRUE(IsBlank(Final()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"readme.md"}));
}

TEST_F(ProgramDriverTest, KeyDuringTheNoticeEndsThePauseEarly) {
  terminal_.Type("x");
  EXPECT_EQ(Run("").status, 0);
  EXPECT_EQ(terminal_.timed_waits(), 0);
}

TEST_F(ProgramDriverTest, MenuPathConvertsThePickedFile) {
  WriteFile("alpha.txt", "A");
  WriteFile("notes.v2.txt", "N");
  terminal_.Press(keys::kDown);
  terminal_.Press(keys::kEnter);
  ChooseWpm("20");
  terminal_.Type("x");
  EXPECT_EQ(Run("").status, 0);
  const Screen& menu = terminal_.shown().front();
  EXPECT_EQ(Columns(menu, 15, 1, 32), "Scegli con < ↑ ↓ > e premi INVIO");
  EXPECT_EQ(Names(), (std::vector<std::string>{"alpha.txt", "notes.MID", "notes.v2.txt"}));
  EXPECT_EQ(ReadFile("notes.MID").size(), 74u + 20u);  // N: a dash and a dot
}

// --extended and the other reading options given on the command line
// apply to the conversion the screens start, from a typed name and from the
// menu; the echo shows the signs as the code page has them (Ĝ as its base
// letter), and the line of left-out characters waits for the terminal to be
// restored.
TEST_F(ProgramDriverTest, ReadingOptionsApplyToTheScreensConversion) {
  WriteFile("NOTES.TXT", "Ĝis <SK> ~\n");
  for (const bool from_menu : {false, true}) {
    SCOPED_TRACE(from_menu ? "menu" : "typed name");
    CommandLine command_line;
    command_line.reading.alphabet = Alphabet::kExtended;
    command_line.reading.long_text = true;
    if (from_menu) {
      terminal_.Press(keys::kEnter);
    } else {
      command_line.names = {"NOTES"};
    }
    ChooseWpm("12");
    terminal_.Type("x");
    const RunOutcome outcome = RunInteractive(console_, command_line);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(Trimmed(BeforeLastKey().RowText(8)), "GIS <SK>");
    // The unit tests run in the "C" locale: the line is plain ASCII.
    EXPECT_EQ(outcome.left_out, "morsemid: 1 character has no Morse code and was left out: \"~\" x1\n");
    // Ĝ (not G), I, S and the prosign: the opening gap, 28 elements and
    // element gaps, two letter gaps and two word gaps, 33 events.
    EXPECT_EQ(ReadFile("NOTES.MID").size(), 65u + 5 * 33 + 4u);
  }
}

TEST_F(ProgramDriverTest, EscInTheMenuClearsTheScreen) {
  WriteFile("alpha.txt", "A");
  terminal_.Press(keys::kEsc);
  EXPECT_EQ(Run("").status, 0);
  EXPECT_TRUE(IsBlank(Final()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"alpha.txt"}));
}

TEST_F(ProgramDriverTest, CtrlCInTheMenuEndsWith130) {
  WriteFile("alpha.txt", "A");
  terminal_.Press(keys::kBreak);
  EXPECT_EQ(Run("").status, 130);
}

// Keys typed while the conversion runs: Ctrl+C and Esc stop it before the
// file is committed, so an earlier output stays as it was and no temporary
// file is left; any other key waits for the completion notice.
TEST_F(ProgramDriverTest, CtrlCAndEscDuringTheConversionStopItBeforeTheFileIsReplaced) {
  struct Case {
    Key key;
    int status;
  };
  for (const Case& stop : {Case{keys::kBreak, 130}, Case{keys::kEsc, 0}}) {
    ScriptedTerminal terminal;
    Console console(terminal);
    WriteFile("NOTES.TXT", std::string(3000, 'E'));
    WriteFile("NOTES.MID", "earlier");
    terminal.Press(keys::kDown);
    terminal.Type("\r12\r");
    terminal.PressAheadAfter(5, Key{'a', 30});
    terminal.PressAheadAfter(5, stop.key);
    CommandLine command_line;
    command_line.names = {"NOTES"};
    const RunOutcome outcome = RunInteractive(console, command_line);
    EXPECT_EQ(outcome.status, stop.status);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.left_out, "");
    EXPECT_EQ(ReadFile("NOTES.MID"), "earlier");
    EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.MID", "NOTES.TXT"}));
    EXPECT_EQ(Trimmed(terminal.last_shown().RowText(25)), "") << "no completion notice";
  }
}

TEST_F(ProgramDriverTest, OtherKeysTypedDuringTheConversionEndTheNotice) {
  WriteFile("NOTES.TXT", "E E");
  ChooseWpm("12");
  terminal_.PressAheadAfter(5, Key{'x', 45});
  EXPECT_EQ(Run("NOTES").status, 0);
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(ReadFile("NOTES.MID").size(), 94u);
  EXPECT_EQ(Columns(BeforeLastKey(), 25, 30, 48), "  Creato File.MID  ");
}

// A generated lesson skips the menu: the title screen names the lesson
// where it names a file, the echo shows its groups as they are keyed, the
// notice names the key file, and the lesson is the one its seed makes at
// the speed chosen.
TEST_F(ProgramDriverTest, ALessonSkipsTheMenuAndNamesItsKeyFile) {
  WriteFile("NOTES.TXT", "E");  // no menu for it
  const CommandLine command_line =
      ParseCommandLine({"--koch", "5", "--count", "4", "--seed", "7", "-o", "k.wav"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kRun) << command_line.error;
  ChooseWpm("20");
  terminal_.Type("x");
  const RunOutcome outcome = RunInteractive(console_, command_line);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.message, "KOCH 5, key k.key.txt");

  const Screen& title = terminal_.shown().front();
  EXPECT_EQ(Columns(title, 5, 5, 10), "KOCH 5");
  EXPECT_EQ(title.At(5, 5), (Cell{'K', 14, 1}));
  EXPECT_EQ(Columns(title, 2, 3, 11), std::string(9, ' '));  // no file listed

  const std::string key = ReadFile("k.key.txt");
  std::string groups = key;
  std::replace(groups.begin(), groups.end(), '\n', ' ');
  ASSERT_EQ(groups.size(), 24u);
  const Screen& done = BeforeLastKey();
  EXPECT_EQ(Trimmed(done.RowText(8)), Trimmed(groups));
  EXPECT_EQ(Columns(done, 25, 30, 72), "  Creato File.WAV, soluzione in k.key.txt  ");
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT", "k.key.txt", "k.wav"}));
  EXPECT_NE(ReadFile("k.wav").find("KOCH 5 [20 WPM]"), std::string::npos);
}

// A word list that cannot be read ends the screens before they start, as
// the usage error it is.
TEST_F(ProgramDriverTest, ALessonOfAnUnreadableWordListIsAUsageError) {
  const CommandLine command_line = ParseCommandLine({"--word-list", "nowhere.txt", "-o", "w.mid"});
  ASSERT_EQ(command_line.action, CommandLine::Action::kRun) << command_line.error;
  const RunOutcome outcome = RunInteractive(console_, command_line);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.message.find("--word-list nowhere.txt: cannot be read"), std::string::npos)
      << outcome.message;
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace morsemid
