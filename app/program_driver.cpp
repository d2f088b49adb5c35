#include "app/program_driver.h"

#include <new>

#include "app/left_out_line.h"
#include "app/output_options.h"
#include "app/playback_control.h"
#include "app/screen_echo.h"
#include "core/error_stop.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/file_names.h"
#include "convert/keying_speed.h"
#include "convert/speed_table.h"
#include "ui/file_chooser.h"
#include "ui/notices.h"
#include "ui/speed_dialog.h"
#include "ui/title_banner.h"

namespace morsemid {
namespace {

// Keys typed ahead before the conversion starts are dropped, up to this many.
constexpr int kTypeAheadDropped = 32;

// The speed box accepts the screen's own ranges.
SpeedLimits ScreenSpeedLimits() {
  return {{kScreenWpmRange.lowest, kScreenWpmRange.highest},
          {kScreenCpmRange.lowest, kScreenCpmRange.highest}};
}

// How the title banner and the menu name the output: a file's extension,
// or the name of an output that writes none (--play).
std::string BannerFormat(const OutputHandler& format) {
  return format.writes_file() ? format.Extension() : format.ShownAs();
}

int WpmOf(const SpeedChoice& choice) {
  return choice.unit == SpeedUnit::kWpm ? choice.value : WpmFromCpm(choice.value);
}

// The conversion as the user sees it: the cleared screen, the speed dialog,
// the file with its echo, the completion notice and a last key. The spacing
// options of the command line apply at the speed chosen. The line of what
// it left out waits in `outcome` for the terminal to be restored.
[[noreturn]] void Convert(Console& console, const CommandLine& command_line,
                          ConversionRequest request, RunOutcome& outcome) {
  Screen& screen = console.screen();
  screen.Clear();
  request.wpm = WpmOf(ReadSpeed(console, ScreenSpeedLimits(), request.format->ShownAs()));
  ApplySpacingOptions(command_line, request);
  ScreenEcho echo(screen, [&console] { console.Show(); });
  // Ctrl+C and Esc stop the conversion at once: the temporary file is
  // removed and an earlier output stays as it was. Other keys wait for the
  // completion notice, as typed ahead.
  echo.LookAtKeysWith([&console] {
    if (!console.GatherTypeAhead(keys::kEsc)) return;
    console.screen().Clear();  // as Esc leaves every screen
    throw ProgramEnd{kExitNormal};
  });
  // With --play the echo follows the sound, and the playing's keys act
  // between two pieces of it.
  PlaybackControl control(console, SpeedSummary(request.speed()));
  if (request.play) {
    echo.WhilePlayingWith([&control](double heard, double total) {
      return control.Playing(heard, total);
    });
  }
  ConversionResult result;
  if (request.play && !request.format->writes_file()) {
    result.left_out = PlayText(request, echo);
  } else {
    result = ConvertFile(request, echo);
  }
  if (result.last_status_position) echo.ShowLastStatusPosition(*result.last_status_position);
  outcome.left_out = LeftOutLine(result.left_out);
  // Played without a file: nothing was created, and the line at the foot
  // stays as the playing left it until a key.
  if (request.format->writes_file()) ShowCompletionNotice(screen, request.format->Extension());
  console.ReadKey();
  screen.Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunCommandLinePath(Console& console, const CommandLine& command_line,
                                     RunOutcome& outcome) {
  Screen& screen = console.screen();
  DrawTitleBanner(screen, BannerFormat(ChosenFormat(command_line)));
  DrawMenuFrame(screen, 9);
  for (int i = 0; i < kTypeAheadDropped; ++i) console.PollKey();

  const FileNames names = NamesFromCommandLine(CommandLineName(command_line.names));
  if (!names.accepted) {
    console.Show();
    console.Beep();
    outcome.message = names.input + ": not converted, the name of a text file must end in .TXT";
    throw ProgramEnd{kExitNormal};
  }
  ShowChosenFile(screen, names.input);
  console.Show();
  // Options given on the command line apply to the screens' conversion.
  Convert(console, command_line,
          RequestFrom(command_line, names.input,
                      NamesFromCommandLine(TypedName(command_line.names)).input),
          outcome);
}

[[noreturn]] void EndWithNoFilesNotice(Console& console) {
  ShowNoFilesNotice(console.screen());
  console.Pause(2);
  console.screen().Clear();
  throw ProgramEnd{kExitNormal};
}

[[noreturn]] void RunMenuPath(Console& console, const CommandLine& command_line, RunOutcome& outcome) {
  const auto files = BuildFileList(".");
  if (files.empty()) EndWithNoFilesNotice(console);
  const FileEntry chosen =
      RunFileChooser(console, files, BannerFormat(ChosenFormat(command_line)));
  // The entry is the file itself, spelt as it stands on the disk. Options
  // given on the command line apply to the screens' conversion.
  Convert(console, command_line, RequestFrom(command_line, chosen.name, chosen.name), outcome);
}

// The error stop: the message where the cursor is, and a key to end.
// Keys typed ahead are dropped first, so the message stays until the user
// has seen it.
RunOutcome EndWithErrorStop(Console& console, const ErrorStop& stop) {
  RunOutcome outcome{kExitErrorStop, stop.what(), ""};
  try {
    ShowErrorStopMessage(console.screen(), stop.what());
    console.DropTypeAhead();
    console.ReadKey();
  } catch (const ProgramEnd& end) {
    // Ctrl+C or a signal while the message waits for its key: the files are
    // already closed; keep the status that says how the program was ended.
    outcome.status = end.status;
  }
  return outcome;
}

}  // namespace

RunOutcome RunInteractive(Console& console, const CommandLine& command_line) {
  RunOutcome outcome;
  try {
    try {
      console.screen().Clear();
      if (CommandLineName(command_line.names).empty()) RunMenuPath(console, command_line, outcome);
      RunCommandLinePath(console, command_line, outcome);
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
