#include "app/batch.h"

#include <new>
#include <string>

#include "app/left_out_line.h"
#include "app/lesson_run.h"
#include "app/output_options.h"
#include "app/progress_line.h"
#include "core/error_stop.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/keying_speed.h"
#include "convert/speed_table.h"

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
    return kExitWriteFailed;
  }
  err << LeftOutLine(left_out);  // already escaped
  return kExitNormal;
}


// The answer of a lesson, where it goes: a file (put in place once the
// Morse is), or standard error before the Morse. Nothing without a lesson.
void StartKey(const LessonRun* lesson, std::ostream& err) {
  if (lesson != nullptr && !lesson->key_path) err << lesson->lesson.Key() << std::flush;
}

// The printing of a request, a text file's or a lesson's.
int PrintRequest(const ConversionRequest& request, const LessonRun* lesson, std::ostream& out,
                 std::ostream& err) {
  KeyFile key(lesson);
  StartKey(lesson, err);
  ConversionListener nobody_watches;
  const int status = Print(request, out, err, nobody_watches);
  key.Commit();
  if (lesson != nullptr && !LessonSummary(*lesson).empty()) {
    WriteLine(err, "morsemid: " + lesson->lesson.name + LessonSummary(*lesson));
  }
  return status;
}

// The conversion of a request, and its summary line.
int ConvertRequest(const ConversionRequest& request, const LessonRun* lesson, std::ostream& out,
                   std::ostream& err, bool err_is_terminal) {
  KeyFile key(lesson);
  StartKey(lesson, err);
  ConversionResult result;
  {
    ProgressLine progress(err, err_is_terminal);
    result = ConvertFile(request, progress);
  }
  key.Commit();
  std::string line = result.input_path + " -> " + result.output_path + ": ";
  if (result.audio) {
    line += AudioSummaryText(*request.format, request.speed(), *result.audio);
  } else {
    line += SpeedSummary(request.speed()) + ", " + std::to_string(result.length) + " bytes";
  }
  if (!result.captions_path.empty()) line += ", captions " + result.captions_path;
  if (lesson != nullptr) line += LessonSummary(*lesson);
  WriteLine(out, line);
  // Already escaped: every character of the text that could act on the
  // terminal is written as \x or \u and its number.
  err << LeftOutLine(result.left_out);
  return kExitNormal;
}

int Convert(const CommandLine& command_line, const ConversionRequest& request,
            const LessonRun* lesson, std::ostream& out, std::ostream& err, bool err_is_terminal) {
  try {
    if (command_line.print) return PrintRequest(request, lesson, out, err);
    return ConvertRequest(request, lesson, out, err, err_is_terminal);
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

// A generated lesson: made, keyed like any text, its answer beside it.
int RunLesson(const CommandLine& command_line, std::optional<int> wpm, std::ostream& out,
              std::ostream& err, bool err_is_terminal) {
  ConversionRequest request;
  request.wpm = wpm.value_or(kPrintedLessonWpm);
  ApplySpacingOptions(command_line, request);
  request.reading = command_line.reading;
  const std::optional<LessonRun> lesson = StartLesson(command_line, request, err);
  if (!lesson) return kExitUsage;
  ApplyOutputOptions(command_line, request);
  ApplyCaptionOptions(command_line, request);
  return Convert(command_line, request, &*lesson, out, err, err_is_terminal);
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
  if (command_line.generated()) return RunLesson(command_line, wpm, out, err, err_is_terminal);
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    WriteLine(err, command_line.print
                       ? "morsemid: --print needs the name of a text file"
                       : "morsemid: a conversion with --wpm or --cpm needs the name of a text file");
    return kExitUsage;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    WriteLine(err, "morsemid: " + names.input +
                       ": not converted, the name of a text file must end in .TXT");
    return kExitUsage;
  }
  ConversionRequest request;
  request.input_name = names.input;
  request.input_as_typed = NamesFromCommandLine(TypedName(command_line.names)).input;
  if (wpm) request.wpm = *wpm;
  ApplyOutputOptions(command_line, request);
  ApplySpacingOptions(command_line, request);
  ApplyCaptionOptions(command_line, request);
  request.reading = command_line.reading;
  return Convert(command_line, request, nullptr, out, err, err_is_terminal);
}

}  // namespace morsemid
