#include "app/program_driver.h"

#include <new>

#include "app/command_line.h"
#include "console/code_page.h"
#include "console/error_stop.h"
#include "console/program_end.h"
#include "convert/convert_file.h"
#include "convert/speed_table.h"
#include "ui/file_chooser.h"
#include "ui/speed_dialog.h"
#include "ui/title_banner.h"

namespace morsemid {
namespace {

// Keys typed ahead before the conversion starts are dropped, up to this many.
constexpr int kTypeAheadDropped = 32;

// The conversion as the user sees it: the cleared screen, the speed dialog,
// the file with its echo, the completion notice and a last key.
[[noreturn]] void Convert(Console& console, const std::string& input, const std::string& output) {
  Screen& screen = console.screen();
  screen.Clear();
  const SpeedChoice choice = ReadSpeed(console);
  const int wpm = choice.unit == SpeedUnit::kWpm ? choice.value : WpmFromCpm(choice.value);
  ConvertFile(screen, input, output, wpm);
  ShowCompletionNotice(screen);
  console.ReadKey();
  screen.Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunCommandLinePath(Console& console, const std::string& command_line_name,
                                     RunOutcome& outcome) {
  Screen& screen = console.screen();
  DrawTitleBanner(screen);
  DrawMenuFrame(screen, 9);
  for (int i = 0; i < kTypeAheadDropped; ++i) console.PollKey();

  const FileNames names = NamesFromCommandLine(command_line_name);
  if (!names.accepted) {
    console.Show();
    console.Beep();
    outcome.message = names.input + ": not converted, the name of a text file must end in .TXT";
    throw ProgramEnd{kExitNormal};
  }
  screen.SetColours(14, 1);
  screen.PrintAt(5, 5, Cp437FromName(names.input));
  screen.SetColours(7, 0);
  console.Show();
  Convert(console, names.input, names.output);
}

[[noreturn]] void ShowNoFilesNotice(Console& console) {
  Screen& screen = console.screen();
  screen.SetColours(23, 0);
  screen.PrintAt(9, 30, Cp437FromUtf8("┌──────────────────┐"));
  screen.PrintAt(10, 30, Cp437FromUtf8("│                  │"));
  screen.PrintAt(11, 30, Cp437FromUtf8("└──────────────────┘"));
  screen.SetColours(14, 0);
  screen.PrintAt(10, 31, Cp437FromUtf8(" Nessun  file.TXT "));
  screen.SetColours(7, 0);
  console.Pause(2);
  screen.Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunMenuPath(Console& console) {
  const auto files = BuildFileList(".");
  if (files.empty()) ShowNoFilesNotice(console);
  const ChosenNames names = NamesForEntry(RunFileChooser(console, files));
  Convert(console, names.input, names.output);
}

// The error stop: the message where the cursor is, where it happened, and a
// key to end. The screen is not cleared, so the user sees what led to it.
void ShowErrorStop(Console& console, const ErrorStop& stop) {
  Screen& screen = console.screen();
  screen.LineEnd();
  screen.PrintText(Cp437FromName(stop.what()), true);
  screen.LineEnd();
  screen.PrintText(Cp437FromUtf8("Hit any key to return to system"));
  console.DropTypeAhead();
  console.ReadKey();
}

RunOutcome EndWithErrorStop(Console& console, const ErrorStop& stop) {
  RunOutcome outcome{kExitErrorStop, stop.what()};
  try {
    ShowErrorStop(console, stop);
  } catch (const ProgramEnd& end) {
    // Ctrl+C or a signal while the message waits for its key: the files are
    // already closed; keep the status that says how the program was ended.
    outcome.status = end.status;
  }
  return outcome;
}

}  // namespace

RunOutcome RunInteractive(Console& console, const std::string& command_line_name) {
  RunOutcome outcome;
  try {
    try {
      console.screen().Clear();
      if (command_line_name.empty()) RunMenuPath(console);
      RunCommandLinePath(console, command_line_name, outcome);
    } catch (const std::bad_alloc&) {
      throw ErrorStop("Out of memory", "");
    }
  } catch (const ProgramEnd& end) {
    outcome.status = end.status;
  } catch (const ErrorStop& stop) {
    outcome = EndWithErrorStop(console, stop);
  }
  return outcome;
}

}  // namespace morsemid
