/*
 * Describes --text as one TextSourceRow: its names and help, and small functions that test, check
 * and fetch the words from a parsed command line.
 */
#include "app/sources/words_source.h"

#include "app/options/command_line.h"

namespace morsemid {

const TextSourceRow& WordsSource() {
  // Built once, on the first call. The functions in it call WordsSource() again when they are run,
  // not while the row is being made, so the first call does not re-enter itself.
  static const TextSourceRow source{
      .name = "--text",
      .shown_option = "--text",
      .usage = "--text WORDS",
      .input_name = "--text",
      .option = "--text",
      .value_name = "WORDS",
      .help = [] {
        return std::string(
            "key WORDS instead of a text file, in a run without a screen (--wpm or "
            "--cpm with -o, --play or --print)");
      },
      .asked = [](const CommandLine& line) { return line.Given(WordsSource()).has_value(); },
      .generated = false,
      .check = [](const CommandLine& line) -> std::optional<OptionProblem> {
        if (!line.names.empty()) {
          return OptionProblem{"--text", "--text keys the words given: it takes no NAME"};
        }
        return NamelessTextProblem(line, WordsSource());
      },
      .origin = TextOfWords,
      .words = [](const CommandLine& line) { return *line.Given(WordsSource()); },
  };
  return source;
}

}  // namespace morsemid
