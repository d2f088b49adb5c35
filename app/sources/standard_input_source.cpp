/*
 * Describes the standard input as a row of the source table, with the check that refuses lines it
 * cannot serve. The check runs from the general to the particular: the rules shared by nameless
 * sources, then playing together with writing, then whether anything is piped in.
 */
#include "app/sources/standard_input_source.h"

#include <unistd.h>

#include "app/options/command_line.h"
#include "convert/text/standard_input_text.h"

namespace morsemid {

const TextSourceRow& StandardInputSource() {
  static const TextSourceRow source{
      .name = "- (the standard input)",
      .shown_option = "-",
      .usage = "-",
      .input_name = kStandardInputName,
      .option = "",
      .value_name = "",
      .help = nullptr,
      .asked = [](const CommandLine& line) { return line.reads_standard_input(); },
      .generated = false,
      .takes_the_keyboard = true,
      .check = [](const CommandLine& line) -> std::optional<OptionProblem> {
        // Asking for the row inside its own initializer works because the lambda runs only later,
        // when the static is complete.
        if (auto problem = NamelessTextProblem(line, StandardInputSource())) return problem;
        // The file is written beside the playing from a second reading of
        // the text, and the standard input can be read once only.
        if (line.play && line.output) {
          return OptionProblem{"-", "-: --play with -o reads the text twice, which the standard "
                                    "input cannot give; play it, or write it, or give --text WORDS"};
        }
        // Without this the run would sit waiting for typed input.
        if (isatty(STDIN_FILENO)) {
          return OptionProblem{"-", "-: the standard input is a terminal; pipe the text in (or "
                                    "give --text WORDS)"};
        }
        return std::nullopt;
      },
      .origin = TextOfStandardInput,
      .words = nullptr,
  };
  return source;
}

}  // namespace morsemid
