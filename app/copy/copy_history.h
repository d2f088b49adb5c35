#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// One copy check or drill as the history keeps it.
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
  /// What kind of session it was ("copy"); empty on a line of the first
  /// five columns, which knew only copy checks.
  std::string kind;
  /// The Koch lesson copied, 0 for any other text.
  int koch_lesson = 0;
  /// The groups (words) of the text heard.
  int groups = 0;
  /// Each sign of the text heard: how often it was sent, and how often
  /// copied right; in the order of the text.
  struct SignCounts {
    std::string sign;
    int sent = 0;
    int right = 0;
    bool operator==(const SignCounts&) const = default;
  };
  std::vector<SignCounts> signs;
  /// A drill's answers: each sign drilled, in the order it first came,
  /// with the time of each answer to it in milliseconds from the sign's
  /// end as heard; empty for a copy check.
  struct SignTimes {
    std::string sign;
    std::vector<int> milliseconds;
    bool operator==(const SignTimes&) const = default;
  };
  std::vector<SignTimes> times{};  // an initialiser: a record listed without it is a copy check's
  bool operator==(const CopyRecord&) const = default;
};

/// The history of copy checks and drills: history.tsv in the program's
/// folder of the XDG data directory, one line per session, tab-separated:
/// date, source, speed, accuracy, errors ("B:2 O:1"), kind ("copy" or
/// "drill"), Koch lesson (0 for none), groups heard, and each sign's sent
/// and right counts ("K:5/4 M:3/3"). A drill's line has a tenth column,
/// each sign's answer times in milliseconds ("E:230,250 T:410"); there a
/// group is one sign drilled, the accuracy counts the signs answered right
/// at the first try, and the speed is the drill's speed at its start and
/// at its end ("20 WPM to 22 WPM"). Its first line names the columns.
/// Lines of the first five columns alone, as earlier versions wrote them,
/// are read as well.
inline constexpr const char* kHistoryFileName = "history.tsv";
inline constexpr const char* kHistoryHeader =
    "date\tsource\tspeed\taccuracy\terrors\tkind\tlesson\tgroups\tsigns\ttimes";
/// The headers of the histories earlier versions began: of the first
/// five columns, and of nine.
inline constexpr const char* kFiveColumnHeader = "date\tsource\tspeed\taccuracy\terrors";
inline constexpr const char* kNineColumnHeader =
    "date\tsource\tspeed\taccuracy\terrors\tkind\tlesson\tgroups\tsigns";
/// The kinds of the lines: a copy check's, a drill's.
inline constexpr const char* kCopyKind = "copy";
inline constexpr const char* kDrillKind = "drill";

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

/// Reads the history at `path` from its end (no further back than its last
/// few MiB), the newest record first: `take` is handed each record and
/// says whether to read on. A named pipe, a device or a folder is refused
/// without waiting. Returns why some or all of it could not be read, for a
/// warning, or "" (no history yet is none): not a regular file, not
/// readable, or lines among those read that are not records, which are
/// passed over, named by their numbers ("PATH: line 7 is not a record of
/// the history: it was passed over").
std::string ReadBack(const std::string& path, const std::function<bool(CopyRecord&& record)>& take);

/// The last `count` records of the history, the oldest first (fewer when it
/// holds fewer), and why some or all of it could not be read (ReadBack's
/// problem, "" when none).
struct HistoryReading {
  std::vector<CopyRecord> records;
  std::string problem;
};
HistoryReading LastRecords(const std::string& path, int count);

/// Each sign's answer times over the drills among `records`, in
/// milliseconds, oldest first.
std::map<std::string, std::vector<int>> AnswerTimes(const std::vector<CopyRecord>& records);

/// The median of `values` (of an even count, the lower of the middle two,
/// so that it is one of them); 0 for none.
int MedianOf(std::vector<int> values);

/// What --weak weights: each sign missed or confused in `records`, with
/// how often. Generated groups draw a sign with this weight added to its
/// own.
std::map<std::string, int> WeakSigns(const std::vector<CopyRecord>& records);

}  // namespace morsemid
