#include "app/batch.h"

#include <new>

#include "console/error_stop.h"
#include "console/program_end.h"
#include "convert/convert_file.h"
#include "convert/keying_speed.h"
#include "convert/speed_table.h"

namespace morsemid {
namespace {

// Says on `err` that `speed` lies outside `range`; true when it lies within.
bool CheckSpeed(int speed, const SpeedRange& range, const char* option, const char* unit,
                std::ostream& err) {
  if (range.Contains(speed)) return true;
  err << "morsemid: " << option << " " << speed << ": the speed must be from " << range.lowest
      << " to " << range.highest << " " << unit << "\n";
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

// The success line's account of the speed: "12 WPM", or with the spacing
// options "25 WPM, Farnsworth 15, word space +4", as the file's label has it.
std::string SpeedDescription(const ConversionRequest& request) {
  const std::string label = SpeedLabel(request.speed());
  return label.substr(2, label.size() - 4);  // without " [" and "] "
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err) {
  // Printing needs no speed (the dots and dashes do not depend on it), but
  // one that is given is checked all the same.
  const bool speed_given = command_line.wpm || command_line.cpm;
  const std::optional<int> wpm = speed_given ? BatchWpm(command_line, err) : std::nullopt;
  if (speed_given && !wpm) return kExitUsage;
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    err << (command_line.print ? "morsemid: --print needs the name of a text file\n"
                               : "morsemid: a conversion with --wpm or --cpm needs the name of "
                                 "a text file\n");
    return kExitUsage;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    err << "morsemid: " << names.input << ": not converted, the name of a text file must end in .TXT\n";
    return kExitUsage;
  }
  ConversionRequest request;
  request.input_name = names.input;
  request.input_as_typed = NamesFromCommandLine(TypedName(command_line.names)).input;
  request.output_name = names.output;
  if (wpm) request.wpm = *wpm;
  ApplySpacingOptions(command_line, request);
  try {
    ConversionListener nobody_watches;
    if (command_line.print) {
      PrintFile(request, out, nobody_watches);
      return kExitNormal;
    }
    const ConversionResult result = ConvertFile(request, nobody_watches);
    out << result.input_path << " -> " << result.output_path << ": " << SpeedDescription(request)
        << ", " << result.length << " bytes\n";
    return kExitNormal;
  } catch (const ErrorStop& stop) {
    err << "morsemid: " << stop.what() << "\n";
    return kExitErrorStop;
  } catch (const std::bad_alloc&) {
    err << "morsemid: Out of memory\n";
    return kExitErrorStop;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace morsemid
