#include "app/batch/batch.h"

#include <unistd.h>

#include <csignal>
#include <new>
#include <string>

#include "app/batch/left_out_line.h"
#include "app/batch/lesson_echo.h"
#include "app/batch/lesson_run.h"
#include "app/options/output_options.h"
#include "app/screens/played_echo.h"
#include "app/batch/progress_line.h"
#include "app/batch/unseen_keys.h"
#include "app/sources/text_sources.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "convert/chapters/book_conversion.h"
#include "convert/convert_file.h"
#include "convert/timing/keying_speed.h"
#include "convert/text/standard_input_text.h"
#include "convert/files/stream_sink.h"

namespace morsemid {
namespace {

// The status of a run whose output could not be written.
constexpr int kExitWriteFailed = 1;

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

// The request of a run that names a text file; nothing (after a line on
// `err`) when there is none, or it does not name a text file.
std::optional<ConversionRequest> RequestForFile(const CommandLine& command_line,
                                                std::ostream& err) {
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    WriteLine(err, command_line.print
                       ? "morsemid: --print needs the name of a text file"
                       : "morsemid: a conversion with --wpm or --cpm needs the name of a text file");
    return std::nullopt;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    WriteLine(err, "morsemid: " + names.input +
                       ": not converted, the name of a text file must end in .TXT");
    return std::nullopt;
  }
  return RequestFrom(command_line, names.input,
                     NamesFromCommandLine(TypedName(command_line.names)).input);
}

// The answer of a lesson, where it goes: a file (put in place once the
// Morse is), or standard error before the Morse. A lesson played shows it
// on the standard output once it has been heard. Nothing without a lesson.
void StartKey(const ConversionRequest& request, const LessonRun* lesson, std::ostream& err) {
  if (lesson != nullptr && !lesson->key_path && !request.play) {
    err << lesson->lesson.Key() << std::flush;
  }
}

// The lesson's name and what it adds (the seed used, the key file) on
// `err`, where no summary of a file says it.
void WriteLessonLine(const LessonRun* lesson, std::ostream& err) {
  if (lesson != nullptr && !LessonSummary(*lesson).empty()) {
    WriteLine(err, "morsemid: " + lesson->lesson.name + LessonSummary(*lesson));
  }
}

// The printing of a request, a text file's or a lesson's.
int PrintRequest(const ConversionRequest& request, const LessonRun* lesson, std::ostream& out,
                 std::ostream& err) {
  KeyFile key(lesson);
  key.CheckAgainst(request.files_read);
  StartKey(request, lesson, err);
  ConversionListener nobody_watches;
  const int status = Print(request, out, err, nobody_watches);
  key.Commit();
  WriteLessonLine(lesson, err);
  return status;
}

// The summary line of a file written: what it holds, where it went.
std::string SummaryLine(const ConversionRequest& request, const ConversionResult& result) {
  std::string line = result.input_path + " -> " + result.output_path + ": ";
  if (result.audio) {
    line += AudioSummaryText(*request.format, request.speed(), *result.audio);
    if (!request.settings.comment.empty()) line += ", " + request.settings.comment;
  } else {
    line += SpeedSummary(request.speed()) + ", " + std::to_string(result.length) + " bytes";
  }
  if (!result.captions_path.empty()) line += ", captions " + result.captions_path;
  return line;
}

// A book in chapters: a summary line for each chapter once it is in
// place, then one for the playlist.
int ConvertBookRequest(const ConversionRequest& request, std::ostream& out, std::ostream& err,
                       bool err_is_terminal) {
  ProgressLine progress(err, err_is_terminal);
  const BookResult book =
      ConvertBook(request, progress, [&](const ConversionResult& result, int number, int count) {
        progress.Erase();
        WriteLine(out, SummaryLine(request, result) + ", chapter " + std::to_string(number) + " of " +
                           std::to_string(count));
      });
  progress.Erase();
  WriteLine(out, book.input_path + " -> " + book.playlist_path + ": " + std::to_string(book.chapters) +
                     (book.chapters == 1 ? " chapter" : " chapters"));
  if (book.no_heading_found) {
    WriteLine(err, "morsemid: --chapters: no line of " + book.input_path +
                       " matches the pattern; the text is one chapter");
  }
  err << LeftOutLine(book.left_out);
  return kExitNormal;
}

// The conversion of a request, and its summary line.
int ConvertRequest(const ConversionRequest& request, const LessonRun* lesson, bool hide,
                   std::ostream& out, std::ostream& err, bool err_is_terminal) {
  if (request.chapters) return ConvertBookRequest(request, out, err, err_is_terminal);
  KeyFile key(lesson);
  if (!request.format->writes_file()) key.CheckAgainst(request.files_read);
  StartKey(request, lesson, err);
  ConversionResult result;
  if (request.play) {
    // The echo follows the sound, a text's on the terminal only; a
    // progress line beside it would only garble it. A lesson's groups are
    // its output: each is shown once heard, then the key.
    const UnseenKeys unseen_keys;
    PlayedEcho echo(out, lesson == nullptr && isatty(STDOUT_FILENO) != 0);
    LessonEcho lesson_echo(out, hide);
    ConversionListener& heard = lesson != nullptr ? static_cast<ConversionListener&>(lesson_echo) : echo;
    if (!request.format->writes_file()) {
      const LeftOutReport left_out = PlayText(request, heard);
      key.Commit();
      if (lesson != nullptr) lesson_echo.Finish(lesson->lesson.Key());
      err << LeftOutLine(left_out);
      WriteLessonLine(lesson, err);
      return kExitNormal;
    }
    result = ConvertFile(request, heard, key.Beside());
    if (lesson != nullptr) lesson_echo.Finish(lesson->lesson.Key());
  } else {
    ProgressLine progress(err, err_is_terminal);
    result = ConvertFile(request, progress, key.Beside());
  }
  key.Commit();
  std::string line = SummaryLine(request, result);
  if (lesson != nullptr) line += LessonSummary(*lesson);
  // With the file on the standard output, the line goes beside it.
  WriteLine(WritesStandardOutput(request) ? err : out, line);
  // Already escaped: every character of the text that could act on the
  // terminal is written as \x or \u and its number.
  err << LeftOutLine(result.left_out);
  return kExitNormal;
}

int RunRequest(const CommandLine& command_line, const ConversionRequest& request,
               const LessonRun* lesson, std::ostream& out, std::ostream& err,
               bool err_is_terminal) {
  try {
    if (command_line.print) return PrintRequest(request, lesson, out, err);
    return ConvertRequest(request, lesson, command_line.hide, out, err, err_is_terminal);
  } catch (const FileClash& clash) {
    WriteLine(err, std::string("morsemid: ") + clash.what());
    return kExitUsage;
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

// A generated lesson: made, keyed like any text, its answer beside it.
// Printed without a speed, its minutes are counted at kPrintedLessonWpm.
int RunLesson(const CommandLine& command_line, std::ostream& out, std::ostream& err,
              bool err_is_terminal) {
  ConversionRequest request = RequestFrom(command_line, "", "");
  if (!command_line.wpm && !command_line.cpm) {
    request.wpm = kPrintedLessonWpm;
    ApplySpacingOptions(command_line, request);
  }
  const std::optional<LessonRun> lesson = StartLesson(command_line, request, err);
  if (!lesson) return kExitUsage;
  return RunRequest(command_line, request, &*lesson, out, err, err_is_terminal);
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err,
             bool err_is_terminal) {
  // The line was checked once, as it was read; one it refused is said.
  if (command_line.action == CommandLine::Action::kUsageError) {
    WriteLine(err, "morsemid: " + command_line.error);
    return kExitUsage;
  }
  // The options have passed their check (CheckCommandLine) already.
  const TextSourceRow& source = SourceOf(command_line);
  if (source.generated) return RunLesson(command_line, out, err, err_is_terminal);
  if (source.nameless()) {
    return RunRequest(command_line, RequestOfSource(command_line, source), nullptr, out, err,
                      err_is_terminal);
  }
  const std::optional<ConversionRequest> request = RequestForFile(command_line, err);
  if (!request) return kExitUsage;
  return RunRequest(command_line, *request, nullptr, out, err, err_is_terminal);
}

}  // namespace morsemid
