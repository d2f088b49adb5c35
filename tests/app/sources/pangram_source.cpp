/*
 * Builds the row of one text source, which supplies a fixed sentence as its words and refuses to
 * go with --long.
 */
#include "pangram_source.h"

#include "app/options/command_line.h"

namespace morsemid {

const TextSourceRow& PangramSource() {
  // The lambdas call PangramSource() again. They must run only after this static is built, as
  // entering it during its own initialization is undefined.
  static const TextSourceRow source{
      .name = "--pangram",
      .shown_option = "--pangram",
      .usage = "--pangram",
      .input_name = "PANGRAM",
      .option = "--pangram",
      .value_name = "",
      .help = [] { return std::string("key a sentence of every letter"); },
      .asked = [](const CommandLine& line) { return line.Given(PangramSource()).has_value(); },
      .generated = false,
      .check = [](const CommandLine& line) -> std::optional<OptionProblem> {
        if (line.reading.long_text) {
          return OptionProblem{"--pangram", "--pangram is one line: it takes no --long"};
        }
        return NamelessTextProblem(line, PangramSource());
      },
      .origin = TextOfWords,
      .words = [](const CommandLine&) { return std::string(kPangram); },
  };
  return source;
}

}  // namespace morsemid
