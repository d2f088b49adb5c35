#include <gtest/gtest.h>

#include "app/screens/program_driver.h"
#include "core/code_page.h"
#include "support/screen_text.h"
#include "support/audio_file.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::Columns;
using testing::Trimmed;

using testing::ScriptedTerminal;

// The screens with output options from the command line: the same menu,
// speed box and echo, the audio file written, the notice naming its
// extension.
class ProgramDriverAudioTest : public testing::TempDirTest {
 protected:
  RunOutcome Run(const std::vector<std::string>& arguments) {
    const CommandLine command_line = ParseCommandLine(arguments);
    EXPECT_EQ(command_line.action, CommandLine::Action::kRun) << command_line.error;
    return RunInteractive(console_, command_line);
  }
  void ChooseWpm(const std::string& speed) {
    terminal_.Press(keys::kDown);
    terminal_.Press(keys::kEnter);
    terminal_.Type(speed + "\r");
  }
  ScriptedTerminal terminal_;
  Console console_{terminal_};
};

TEST_F(ProgramDriverAudioTest, TheCommandLinePathWritesTheFormatAsked) {
  WriteFile("notes.txt", "E E\r\n");
  ChooseWpm("12");
  terminal_.Type("x");
  EXPECT_EQ(Run({"--format", "wav", "NOTES"}).status, 0);
  const Screen& done = terminal_.last_shown();
  EXPECT_EQ(Trimmed(done.RowText(8)), "E E");
  EXPECT_EQ(Trimmed(done.RowText(10)), "");  // the MIDI file's number is not shown
  EXPECT_EQ(Columns(done, 25, 30, 48), "  Creato File.WAV  ");
  EXPECT_EQ(done.At(25, 30).foreground, 11);
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.WAV", "notes.txt"}));
  const testing::DecodedAudio audio = testing::ReadAudio("NOTES.WAV");
  EXPECT_EQ(audio.title, "notes.txt [12 WPM]");
  // "E E " (the line end is a blank) at 12 WPM: 3 + 1 + 7 + 1 + 7 units
  // of 100 ms, 1600 samples each.
  EXPECT_EQ(audio.frames, 19 * 1600);
}

TEST_F(ProgramDriverAudioTest, TheMenuPathWritesTheNamedOutput) {
  WriteFile("alpha.txt", "A");
  terminal_.Press(keys::kEnter);
  ChooseWpm("20");
  terminal_.Type("x");
  EXPECT_EQ(Run({"-o", "lesson.flac", "--rate", "8000"}).status, 0);
  EXPECT_EQ(Columns(terminal_.last_shown(), 25, 30, 49), "  Creato File.FLAC  ");
  EXPECT_EQ(Names(), (std::vector<std::string>{"alpha.txt", "lesson.flac"}));
  EXPECT_EQ(testing::ReadAudio("lesson.flac").sample_rate, 8000);
}

// The first screen shown whose row holds `text` from `column`, or none.
const Screen* FirstShowing(const std::vector<Screen>& shown, int row, int column,
                           const std::string& text) {
  for (const Screen& screen : shown) {
    const int last = column + static_cast<int>(Cp437FromUtf8(text).size()) - 1;
    if (Columns(screen, row, column, last) == text) return &screen;
  }
  return nullptr;
}

// The title screen and the speed box name the format chosen on the command
// line, by --format or by -o's extension; the MIDI file's cells are as
// they always were.
TEST_F(ProgramDriverAudioTest, TheScreensNameTheFormat) {
  WriteFile("notes.txt", "E");
  struct Case {
    std::vector<std::string> arguments;
    const char* banner;
    const char* box;
  };
  for (const Case& c :
       {Case{{"NOTES"}, "      formato MID     ", "formato MIDI    │"},
        Case{{"--format", "mid", "NOTES"}, "      formato MID     ", "formato MIDI    │"},
        Case{{"--format", "mp3", "NOTES"}, "      formato MP3     ", "formato MP3     │"},
        Case{{"-o", "out.opus", "NOTES"}, "     formato OPUS     ", "formato OPUS    │"},
        Case{{"-o", "out.Flac", "NOTES"}, "     formato FLAC     ", "formato FLAC    │"}}) {
    SCOPED_TRACE(c.banner);
    ScriptedTerminal terminal;
    Console console(terminal);
    terminal.Press(keys::kDown);
    terminal.Press(keys::kEnter);
    terminal.Type("20\r");
    terminal.Type("x");
    const CommandLine line = ParseCommandLine(c.arguments);
    ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    EXPECT_EQ(RunInteractive(console, line).status, 0);
    const Screen& title = terminal.shown().front();
    EXPECT_EQ(Columns(title, 10, 56, 77), c.banner);
    EXPECT_EQ(Columns(title, 10, 53, 55), "│ │");
    EXPECT_NE(FirstShowing(terminal.shown(), 2, 43, std::string(c.box)), nullptr) << c.box;
  }
}

}  // namespace
}  // namespace morsemid
