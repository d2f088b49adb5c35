#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// One copy check as the history keeps it.
struct CopyRecord {
  /// When it was made, UTC, ISO 8601: "2026-12-25T01:30:00Z".
  std::string date;
  /// The text: its file's name, or "--text" / "-" for words or the
  /// standard input.
  std::string source;
  /// The speed, as the summaries write it: "20 WPM, Farnsworth 15".
  std::string speed;
  /// Signs copied right out of the signs of the text, in whole per cent.
  int percent = 0;
  /// The signs that went wrong and how often (missed or confused).
  std::vector<std::pair<std::string, int>> errors;
  bool operator==(const CopyRecord&) const = default;
};

/// The history of copy checks: history.tsv in the program's folder of the
/// XDG data directory, one line per check, tab-separated: date, source,
/// speed, accuracy, errors ("B:2 O:1"). Its first line names the columns.
inline constexpr const char* kHistoryFileName = "history.tsv";
inline constexpr const char* kHistoryHeader = "date\tsource\tspeed\taccuracy\terrors";

/// How many of the last checks --weak looks at.
inline constexpr int kWeakChecks = 10;

/// The history file's path from the environment (`variable` looks one up,
/// nullptr when unset): $XDG_DATA_HOME/morsemid/history.tsv, or
/// $HOME/.local/share/morsemid/history.tsv when XDG_DATA_HOME is unset,
/// empty or not absolute. Nothing without either.
std::optional<std::string> HistoryPath(
    const std::function<const char*(const char*)>& variable);

/// A field as the history writes it: tab, line ends and backslash as
/// \t, \n, \r and \\.
std::string EscapedField(std::string_view field);
/// The field back from its escaped form (an unknown escape kept as it is).
std::string UnescapedField(std::string_view field);

/// The date as the history writes it.
std::string HistoryDate(std::time_t when);

/// A record's line, with its line end.
std::string HistoryLine(const CopyRecord& record);
/// A line back (without its line end), or nothing for the header or a line
/// that is not one of the history's.
std::optional<CopyRecord> ParseHistoryLine(std::string_view line);

/// Appends the record to the history at `path`, creating its folders
/// (mode 0700) and the file (mode 0600, with the header line) when missing;
/// after a last line without its line end, on a line of its own. Only a
/// regular file is written: a named pipe, a device or a folder is refused
/// without waiting.
/// Returns nothing, or why it could not be written, for a warning.
std::optional<std::string> AppendToHistory(const std::string& path, const CopyRecord& record);

/// The last `count` records of the history, the oldest first (fewer when it
/// holds fewer), and why some or all of it could not be read.
struct HistoryReading {
  std::vector<CopyRecord> records;
  /// Empty when every line read was the history's (or there is no history
  /// yet); else for a warning: not a regular file, not readable, or lines
  /// that are not records.
  std::string problem;
};

/// The last `count` records of the history at `path`, read from its end
/// (no further than its last few MiB); a named pipe, a device or a folder
/// is refused without waiting.
HistoryReading LastRecords(const std::string& path, int count);

/// What --weak weights: each sign missed or confused in `records`, with
/// how often. Generated groups draw a sign with this weight added to its
/// own.
std::map<std::string, int> WeakSigns(const std::vector<CopyRecord>& records);

}  // namespace morsemid
