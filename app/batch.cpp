#include "app/batch.h"

#include <unistd.h>

#include <csignal>
#include <new>
#include <string>

#include "app/left_out_line.h"
#include "app/output_options.h"
#include "app/progress_line.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/keying_speed.h"
#include "convert/output_streaming.h"
#include "convert/speed_table.h"
#include "convert/standard_input_text.h"
#include "convert/stream_sink.h"

namespace morsemid {
namespace {

// The status of a run whose output could not be written.
constexpr int kExitWriteFailed = 1;

// Says on `err` that `speed` lies outside `range`; true when it lies within.
bool CheckSpeed(int speed, const SpeedRange& range, const char* option, const char* unit,
                std::ostream& err) {
  if (range.Contains(speed)) return true;
  WriteLine(err, std::string("morsemid: ") + option + " " + std::to_string(speed) +
                     ": the speed must be from " + std::to_string(range.lowest) + " to " +
                     std::to_string(range.highest) + " " + unit);
  return false;
}

// The speed the options ask for, or nothing (after a line on `err`) when it
// lies outside what the command line accepts.
std::optional<int> BatchWpm(const CommandLine& command_line, std::ostream& err) {
  if (command_line.wpm) {
    if (!CheckSpeed(*command_line.wpm, kCommandLineWpmRange, "--wpm", "words per minute", err)) {
      return std::nullopt;
    }
    return *command_line.wpm;
  }
  if (!CheckSpeed(*command_line.cpm, kCommandLineCpmRange, "--cpm", "characters per minute", err)) {
    return std::nullopt;
  }
  return WpmFromCpm(*command_line.cpm);
}

// --print. A failed write to standard output stops the keying; it is said
// once, at the end of the run, as every failed write to standard output is
// ("write error on standard output"), and the run ends with 1.
// The characters left out are told on `err`, as in a conversion.
int Print(const ConversionRequest& request, std::ostream& out, std::ostream& err,
          ConversionListener& listener) {
  LeftOutReport left_out;
  try {
    left_out = PrintFile(request, out, listener);
  } catch (const ErrorStop&) {
    if (out) throw;  // the text could not be read
    // A write that a signal ended (not the reader's going away, which is
    // SIGPIPE) ends as that signal says.
    if (PendingSignal() != 0 && PendingSignal() != SIGPIPE) EndIfSignalled();
    return kExitWriteFailed;
  }
  err << LeftOutLine(left_out);  // already escaped
  return kExitNormal;
}

// What keeps a text without a name (--text, `-`) or an output to the
// standard output (`-o -`) from being run, as a usage error, or nothing.
std::optional<std::string> StreamProblem(const CommandLine& command_line) {
  if (command_line.reads_standard_input() && !command_line.text && isatty(STDIN_FILENO)) {
    return "-: the standard input is a terminal; pipe the text in (or give --text WORDS)";
  }
  if (command_line.output && *command_line.output == "-") {
    const OutputFormat& format = ChosenFormat(command_line);
    if (!Streams(format)) {
      return "-o -: " + std::string(format.description) +
             " cannot be written to a pipe; the formats that can are " + StreamingFormatNames();
    }
    if (isatty(STDOUT_FILENO)) {
      return "-o -: the standard output is a terminal; redirect it to a file or a pipe";
    }
  }
  return std::nullopt;
}

// --text or `-`: the words or the standard input, named so in messages.
void TakeTextWithoutName(const CommandLine& command_line, ConversionRequest& request) {
  if (command_line.text) {
    request.origin = TextOrigin::kWords;
    request.words = *command_line.text;
    request.input_name = "--text";
  } else {
    request.origin = TextOrigin::kStandardInput;
    request.input_name = kStandardInputName;
  }
  request.input_as_typed = request.input_name;
}

// The name of a text file into `request`; false (after a line on `err`)
// when there is none, or it does not name a text file.
bool TakeTextFile(const CommandLine& command_line, ConversionRequest& request, std::ostream& err) {
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    WriteLine(err, command_line.print
                       ? "morsemid: --print needs the name of a text file"
                       : "morsemid: a conversion with --wpm or --cpm needs the name of a text file");
    return false;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    WriteLine(err, "morsemid: " + names.input +
                       ": not converted, the name of a text file must end in .TXT");
    return false;
  }
  request.input_name = names.input;
  request.input_as_typed = NamesFromCommandLine(TypedName(command_line.names)).input;
  return true;
}

int RunRequest(const CommandLine& command_line, const ConversionRequest& request,
               std::ostream& out, std::ostream& err, bool err_is_terminal) {
  try {
    if (command_line.print) {
      ConversionListener nobody_watches;
      return Print(request, out, err, nobody_watches);
    }
    ConversionResult result;
    {
      ProgressLine progress(err, err_is_terminal);
      result = ConvertFile(request, progress);
    }
    std::string line = result.input_path + " -> " + result.output_path + ": ";
    if (result.audio) {
      line += AudioSummaryText(*request.format, request.speed(), *result.audio);
    } else {
      line += SpeedSummary(request.speed()) + ", " + std::to_string(result.length) + " bytes";
    }
    // With the file on the standard output, the line goes beside it.
    WriteLine(WritesStandardOutput(request) ? err : out, line);
    // Already escaped: every character of the text that could act on the
    // terminal is written as \x or \u and its number.
    err << LeftOutLine(result.left_out);
    return kExitNormal;
  } catch (const StandardOutputFailure& failure) {
    // The reader went away: a write error, as for any output to it.
    WriteLine(err, std::string("morsemid: ") + failure.what());
    return kExitWriteFailed;
  } catch (const ErrorStop& stop) {
    WriteLine(err, std::string("morsemid: ") + stop.what());
    return kExitErrorStop;
  } catch (const std::bad_alloc&) {
    err << "morsemid: Out of memory\n";  // nothing to escape, nothing to allocate
    return kExitErrorStop;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err,
             bool err_is_terminal) {
  if (const auto problem = OutputOptionsProblem(command_line)) {
    err << "morsemid: " << *problem << "\n";
    return kExitUsage;
  }
  // Printing needs no speed (the dots and dashes do not depend on it), but
  // one that is given is checked all the same.
  const bool speed_given = command_line.wpm || command_line.cpm;
  const std::optional<int> wpm = speed_given ? BatchWpm(command_line, err) : std::nullopt;
  if (speed_given && !wpm) return kExitUsage;
  if (const auto problem = StreamProblem(command_line)) {
    WriteLine(err, "morsemid: " + *problem);
    return kExitUsage;
  }
  ConversionRequest request;
  if (command_line.text || command_line.reads_standard_input()) {
    TakeTextWithoutName(command_line, request);
  } else if (!TakeTextFile(command_line, request, err)) {
    return kExitUsage;
  }
  if (wpm) request.wpm = *wpm;
  ApplyOutputOptions(command_line, request);
  ApplySpacingOptions(command_line, request);
  request.reading = command_line.reading;
  return RunRequest(command_line, request, out, err, err_is_terminal);
}

}  // namespace morsemid
