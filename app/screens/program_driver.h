#pragma once

#include <string>
#include <vector>

#include "app/options/command_line.h"
#include "console/console.h"

namespace morsemid {

/// How an interactive run ended: the exit status, and a line to repeat on
/// standard error once the terminal is restored (the terminal's screen
/// vanishes when the program ends), or nothing.
struct RunOutcome {
  int status = 0;
  std::string message;
  /// What went wrong without stopping the run, each said on a line of its
  /// own after the message once the terminal is restored.
  std::vector<std::string> warnings;
  /// The line that says which characters a finished conversion left out
  /// (with its line end), or nothing.
  std::string left_out;
};

/// The program on the screen: with a command-line name the title screen and
/// that one file's conversion; without one the menu of the current
/// directory's .TXT files. Every way the run ends (Esc, a refused name, the
/// end of a conversion, the error stop, Ctrl+C, a signal) comes back here
/// as its outcome.
RunOutcome RunInteractive(Console& console, const CommandLine& command_line);

}  // namespace morsemid
