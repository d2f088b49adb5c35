#include "app/batch.h"

#include <new>
#include <string>

#include "app/left_out_line.h"
#include "app/output_options.h"
#include "app/progress_line.h"
#include "core/error_stop.h"
#include "core/printable.h"
#include "core/program_end.h"
#include "convert/convert_file.h"
#include "convert/keying_speed.h"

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
    return kExitWriteFailed;
  }
  err << LeftOutLine(left_out);  // already escaped
  return kExitNormal;
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err,
             bool err_is_terminal) {
  // The line was checked once, as it was read; one it refused is said.
  if (command_line.action == CommandLine::Action::kUsageError) {
    WriteLine(err, "morsemid: " + command_line.error);
    return kExitUsage;
  }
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
  // The options have passed their check (CheckCommandLine) already.
  const ConversionRequest request = RequestFrom(
      command_line, names.input, NamesFromCommandLine(TypedName(command_line.names)).input);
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
    WriteLine(out, line);
    // Already escaped: every character of the text that could act on the
    // terminal is written as \x or \u and its number.
    err << LeftOutLine(result.left_out);
    return kExitNormal;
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

}  // namespace morsemid
