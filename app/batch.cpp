#include "app/batch.h"

#include <new>

#include "console/error_stop.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "convert/convert_file.h"
#include "convert/speed_table.h"

namespace morsemid {
namespace {

// The speed the options ask for, or nothing (after a line on `err`) when it
// lies outside what the speed box accepts.
std::optional<int> BatchWpm(const CommandLine& command_line, std::ostream& err) {
  if (command_line.wpm) {
    const int wpm = *command_line.wpm;
    if (wpm >= kMinWpm && wpm <= kMaxWpm) return wpm;
    err << "morsemid: --wpm " << wpm << ": the speed must be from 2 to 20 words per minute\n";
    return std::nullopt;
  }
  const int cpm = *command_line.cpm;
  if (cpm >= kMinCpm && cpm <= kMaxCpm) return WpmFromCpm(cpm);
  err << "morsemid: --cpm " << cpm << ": the speed must be from 10 to 100 characters per minute\n";
  return std::nullopt;
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err) {
  const auto wpm = BatchWpm(command_line, err);
  if (!wpm) return kExitUsage;
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    err << "morsemid: a conversion with --wpm or --cpm needs the name of a text file\n";
    return kExitUsage;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    err << "morsemid: " << names.input << ": not converted, the name of a text file must end in .TXT\n";
    return kExitUsage;
  }
  try {
    Screen screen;  // the echo and the numbers go nowhere
    const ConversionResult result = ConvertFile(screen, names.input, names.output, *wpm);
    out << names.input << " -> " << result.output_path << ": " << *wpm << " WPM, "
        << result.length << " bytes\n";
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
