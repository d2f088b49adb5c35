/*
 * Runs --stats from start to end: finds and reads the history, works out its statistics, then
 * sends them to one of three places. Without --svg they are printed as text, with "-" the chart
 * goes to the output stream, and with a file name WriteChart stores it. Messages about trouble go
 * to the error stream, and the return value is the exit status.
 */
#include "app/stats/stats_run.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "app/copy/copy_history.h"
#include "app/stats/history_stats.h"
#include "app/stats/stats_svg.h"
#include "app/stats/stats_text.h"
#include "convert/files/file_clash.h"
#include "convert/files/output_file.h"
#include "core/error_stop.h"
#include "core/printable.h"
#include "core/program_end.h"

namespace morsemid {
namespace {

// The chart into its file, put in place once complete; not onto the
// history it is made from, nor the configuration read.
int WriteChart(const CommandLine& line, const std::string& history, const std::string& svg,
               const HistoryStats& stats, std::ostream& out, std::ostream& err) {
  const std::string& path = *line.statistics.svg;
  try {
    // The clash check has to come before the OutputFile is made, so that a chart path that is also
    // the history or the configuration ends in the usage status with no output begun.
    std::vector<RunFile> files = {{"the history " + history, history, false}, {"--svg " + path, path, true}};
    if (!line.config_read.empty()) files.push_back({"the configuration " + line.config_read, line.config_read, false});
    CheckNoClash(files);
    OutputFile file(path, path);
    file.Append(svg);
    // Commit comes last: a stop thrown by Append leaves this block before the chart is put in
    // place.
    file.Commit();
  } catch (const FileClash& clash) {
    WriteLine(err, std::string("morsemid: ") + clash.what());
    return kExitUsage;
  } catch (const ErrorStop& stop) {
    WriteLine(err, std::string("morsemid: ") + stop.what());
    return kExitErrorStop;
  }
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  WriteLine(out, path + ": the chart of " + count(stats.sessions.size(), "session", "sessions") + " and " +
                     count(stats.signs.size(), "sign", "signs"));
  return kExitNormal;
}

}  // namespace

int RunStats(const CommandLine& line, const std::function<const char*(const char*)>& variable,
             std::ostream& out, std::ostream& err) {
  const std::optional<std::string> history = HistoryPath(variable);
  HistoryReading reading;
  // The largest int as the limit asks for the whole history, since StatsOf also counts the
  // sessions before those it lists. With no path, reading keeps its empty records.
  if (history) reading = LastRecords(*history, std::numeric_limits<int>::max());
  if (!reading.problem.empty()) WriteLine(err, "morsemid: warning: " + reading.problem);
  // Returning here when there are no records also covers the case of no path, so *history further
  // down always has a value.
  if (reading.records.empty()) {
    WriteLine(out, history ? "No sessions in the history yet (" + *history + ")."
                           : std::string("No sessions in the history yet."));
    return kExitNormal;
  }
  const HistoryStats stats = StatsOf(reading.records);
  const std::optional<std::string>& svg = line.statistics.svg;
  if (!svg) {
    out << StatsText(stats, LocaleIsUtf8()) << std::flush;  // its fields made printable already
    return kExitNormal;
  }
  if (*svg == "-") {
    out << StatsSvg(stats) << std::flush;
    return kExitNormal;
  }
  return WriteChart(line, *history, StatsSvg(stats), stats, out, err);
}

}  // namespace morsemid
