#include "app/batch.h"

#include <new>
#include <string>

#include "console/error_stop.h"
#include "console/printable.h"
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
    WriteLine(err, "morsemid: --wpm " + std::to_string(wpm) +
                       ": the speed must be from 2 to 20 words per minute");
    return std::nullopt;
  }
  const int cpm = *command_line.cpm;
  if (cpm >= kMinCpm && cpm <= kMaxCpm) return WpmFromCpm(cpm);
  WriteLine(err, "morsemid: --cpm " + std::to_string(cpm) +
                     ": the speed must be from 10 to 100 characters per minute");
  return std::nullopt;
}

}  // namespace

int RunBatch(const CommandLine& command_line, std::ostream& out, std::ostream& err) {
  const auto wpm = BatchWpm(command_line, err);
  if (!wpm) return kExitUsage;
  const std::string name = CommandLineName(command_line.names);
  if (name.empty()) {
    WriteLine(err, "morsemid: a conversion with --wpm or --cpm needs the name of a text file");
    return kExitUsage;
  }
  const FileNames names = NamesFromCommandLine(name);
  if (!names.accepted) {
    WriteLine(err, "morsemid: " + names.input +
                       ": not converted, the name of a text file must end in .TXT");
    return kExitUsage;
  }
  try {
    Screen screen;  // the echo and the numbers go nowhere
    const ConversionResult result = ConvertFile(screen, names.input, names.output, *wpm);
    WriteLine(out, names.input + " -> " + result.output_path + ": " + std::to_string(*wpm) +
                       " WPM, " + std::to_string(result.length) + " bytes");
    return kExitNormal;
  } catch (const ErrorStop& stop) {
    WriteLine(err, std::string("morsemid: ") + stop.what());
    return kExitErrorStop;
  } catch (const std::bad_alloc&) {
    WriteLine(err, "morsemid: Out of memory");
    return kExitErrorStop;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace morsemid
