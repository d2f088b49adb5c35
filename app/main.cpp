// morsemid: turns a text file into a Standard MIDI File that sounds it as
// Morse code, on the PC's 80 x 25 colour text screen or, with --wpm/--cpm,
// without a screen.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/batch/batch.h"
#include "app/screens/catalogue_directory.h"
#include "app/options/command_line.h"
#include "app/decode/decode_run.h"
#include "app/stats/stats_run.h"
#include "app/batch/descriptor_buffer.h"
#include "app/screens/program_driver.h"
#include "app/batch/standard_streams.h"
#include "console/console.h"
#include "console/curses_terminal.h"
#include "core/interrupt.h"
#include "core/last_resort.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "core/screen_language.h"

namespace {

using morsemid::CommandLine;

// Said by --version under the version, as the LICENSE file says it.
constexpr const char* kLicence =
    "Copyright (c) 2026 the morsemid developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

int RunOnTerminal(const CommandLine& command_line) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::cerr << "morsemid: the screens need a terminal; to convert without one, use\n"
                 "  morsemid --wpm N NAME   or   morsemid --cpm N NAME   (see morsemid --help)\n";
    return morsemid::kExitUsage;
  }
  // Only the screens have texts in the user's language.
  morsemid::OpenMessageCatalogues(morsemid::CatalogueDirectory(morsemid::RunningProgram()));
  morsemid::RunOutcome outcome;
  try {
    morsemid::CursesTerminal terminal;  // restored when it goes out of scope
    morsemid::Console console(terminal);
    outcome = morsemid::RunInteractive(console, command_line);
  } catch (const morsemid::ProgramEnd& end) {
    outcome.status = end.status;
  }
  if (!outcome.message.empty()) morsemid::WriteLine(std::cerr, "morsemid: " + outcome.message);
  for (const std::string& warning : outcome.warnings) {
    morsemid::WriteLine(std::cerr, "morsemid: warning: " + warning);
  }
  std::cerr << outcome.left_out;  // escaped already
  return outcome.status;
}

int Run(int argc, char** argv) {
  // The configuration file and the history are found from the environment.
  const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
  const CommandLine command_line =
      morsemid::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), environment);
  switch (command_line.action) {
    case CommandLine::Action::kHelp:
      std::cout << morsemid::UsageText();
      return morsemid::kExitNormal;
    case CommandLine::Action::kVersion:
      std::cout << "morsemid " << MORSEMID_VERSION << "\n" << kLicence;
      return morsemid::kExitNormal;
    case CommandLine::Action::kUsageError:
      morsemid::WriteLine(std::cerr, "morsemid: " + command_line.error);
      std::cerr << "Try 'morsemid --help'.\n";
      return morsemid::kExitUsage;
    case CommandLine::Action::kRun:
      break;
  }
  if (command_line.statistics.asked()) {
    return morsemid::RunStats(command_line, environment, std::cout, std::cerr);
  }
  if (command_line.decoding.asked()) return morsemid::RunDecode(command_line, std::cout, std::cerr);
  // The copy check and the drill are typed on the screen, with a speed
  // given or not.
  if (command_line.batch() && !command_line.copy && !command_line.drill()) {
    return morsemid::RunBatch(command_line, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
  }
  return RunOnTerminal(command_line);
}

// Whatever else goes wrong unwinds to here: on the way the terminal is
// restored and a temporary output removed, and the program says so.
int RunToTheEnd(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const morsemid::ProgramEnd& end) {
    return end.status;
  } catch (const std::bad_alloc&) {
    std::cerr << "morsemid: Out of memory\n";  // nothing to escape, nothing to allocate
    return morsemid::kExitErrorStop;
  } catch (const std::exception& failure) {
    morsemid::WriteLine(std::cerr, std::string("morsemid: internal error: ") + failure.what());
  } catch (...) {
    std::cerr << "morsemid: internal error\n";
  }
  return morsemid::kExitInternal;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  morsemid::InstallSignalHandlers();
  morsemid::InstallLastResort();
  // The standard output through a buffer of the program's own, which a
  // signal such as a resize does not fail.
  morsemid::DescriptorBuffer standard_output(STDOUT_FILENO);
  std::streambuf* const standard_buffer = std::cout.rdbuf(&standard_output);
  const int status = morsemid::FinishStandardStreams(RunToTheEnd(argc, argv), std::cout, std::cerr);
  std::cout.rdbuf(standard_buffer);
  return status;
}
