#include "app/copy/copy_history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>

#include "convert/files/regular_file.h"

namespace morsemid {
namespace {

constexpr const char* kProgramFolder = "morsemid";

// How far back from its end --weak reads the history at most: the last
// checks lie in its last few hundred lines; a file that holds none there is
// not read any further.
constexpr off_t kMostReadBack = off_t{4} << 20;
constexpr std::size_t kReadBackPiece = 64 * 1024;

std::optional<std::string> ReadAt(int fd, char* into, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, into + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string(std::strerror(errno));
    if (n == 0) return std::string("the file was cut short while it was read");
    done += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

// Empty fields are kept, so "a\t\tb" gives three and an empty line gives one. The views point into
// the caller's line and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// The whole text must be the number: "12x", an empty text, a negative value and one too large for
// int all give nothing.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string ErrorsField(const std::vector<std::pair<std::string, int>>& errors) {
  std::string field;
  for (const auto& [sign, count] : errors) {
    if (!field.empty()) field += ' ';
    field += sign + ":" + std::to_string(count);
  }
  return field;
}

// "B:2 O:1": a sign never holds a blank, and its count follows its last
// colon (":" is a sign too).
std::optional<std::vector<std::pair<std::string, int>>> ParseErrors(std::string_view field) {
  std::vector<std::pair<std::string, int>> errors;
  std::size_t at = 0;
  while (at < field.size()) {
    // Without a further blank the item runs to the end of the field; `at` then passes the end and
    // the loop stops. An empty field gives an empty list, not a failure.
    const std::size_t end = std::min(field.find(' ', at), field.size());
    const std::string_view item = field.substr(at, end - at);
    // Searching from the right reads "::2" as the sign ":" with count 2; a colon in first place
    // would leave no sign, so the item is refused.
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto count = WholeNumber(item.substr(colon + 1));
    if (!count) return std::nullopt;
    errors.emplace_back(std::string(item.substr(0, colon)), *count);
    at = end + 1;
  }
  return errors;
}

std::string SignsField(const std::vector<CopyRecord::SignCounts>& signs) {
  std::string field;
  for (const CopyRecord::SignCounts& sign : signs) {
    if (!field.empty()) field += ' ';
    field += sign.sign + ":" + std::to_string(sign.sent) + "/" + std::to_string(sign.right);
  }
  return field;
}

// "K:5/4 M:3/3": a sign never holds a blank, and its counts follow its
// last colon; no more right than sent.
std::optional<std::vector<CopyRecord::SignCounts>> ParseSigns(std::string_view field) {
  std::vector<CopyRecord::SignCounts> signs;
  std::size_t at = 0;
  while (at < field.size()) {
    const std::size_t end = std::min(field.find(' ', at), field.size());
    const std::string_view item = field.substr(at, end - at);
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view counts = item.substr(colon + 1);
    const std::size_t slash = counts.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto sent = WholeNumber(counts.substr(0, slash));
    const auto right = WholeNumber(counts.substr(slash + 1));
    if (!sent || !right || *right > *sent) return std::nullopt;
    signs.push_back({std::string(item.substr(0, colon)), *sent, *right});
    at = end + 1;
  }
  return signs;
}

std::string TimesField(const std::vector<CopyRecord::SignTimes>& times) {
  std::string field;
  for (const CopyRecord::SignTimes& sign : times) {
    if (!field.empty()) field += ' ';
    field += sign.sign + ":";
    for (std::size_t i = 0; i < sign.milliseconds.size(); ++i) {
      if (i > 0) field += ',';
      field += std::to_string(sign.milliseconds[i]);
    }
  }
  return field;
}

// "E:230,250 T:410": a sign never holds a blank, and its times follow its
// last colon (the comma is a sign too, but no time holds a colon).
std::optional<std::vector<CopyRecord::SignTimes>> ParseTimes(std::string_view field) {
  std::vector<CopyRecord::SignTimes> times;
  std::size_t at = 0;
  while (at < field.size()) {
    const std::size_t end = std::min(field.find(' ', at), field.size());
    const std::string_view item = field.substr(at, end - at);
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == item.size()) return std::nullopt;
    CopyRecord::SignTimes& sign = times.emplace_back();
    sign.sign = std::string(item.substr(0, colon));
    std::string_view list = item.substr(colon + 1);
    while (true) {
      const std::size_t comma = std::min(list.find(','), list.size());
      const auto milliseconds = WholeNumber(list.substr(0, comma));
      if (!milliseconds) return std::nullopt;
      sign.milliseconds.push_back(*milliseconds);
      if (comma == list.size()) break;
      list = list.substr(comma + 1);
    }
    at = end + 1;
  }
  return times;
}

bool IsHeader(std::string_view line) {
  return line == kHistoryHeader || line == kNineColumnHeader || line == kFiveColumnHeader;
}

// Creates each missing folder of `folder` with mode 0700; one that exists
// is left as it is.
std::optional<std::string> MakeFolders(const std::string& folder) {
  // The search starts at 1 to pass over the leading slash: "/home/u" tries "/home", then
  // "/home/u", where no slash is left and substr takes the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create " + part + ": " + std::strerror(errno);
    }
    if (slash == std::string::npos) return std::nullopt;
  }
}

// The number of the line that starts at each of `starts` (counted from
// 1), in the order of the file: the line ends before it are counted.
std::optional<std::string> LineNumbers(int fd, std::vector<off_t> starts, std::vector<long long>& numbers) {
  std::sort(starts.begin(), starts.end());
  long long line_ends = 0;
  off_t counted = 0;
  std::string piece;
  for (const off_t start : starts) {
    while (counted < start) {
      piece.resize(static_cast<std::size_t>(std::min<off_t>(start - counted, kReadBackPiece)));
      if (auto problem = ReadAt(fd, piece.data(), piece.size(), counted)) return problem;
      line_ends += std::count(piece.begin(), piece.end(), '\n');
      counted += static_cast<off_t>(piece.size());
    }
    numbers.push_back(line_ends + 1);
  }
  return std::nullopt;
}

// How many unreadable lines a warning names by their numbers; of more, it
// says how many more.
constexpr std::size_t kLinesNamed = 3;

std::string UnreadableLinesProblem(const std::string& path, const std::vector<long long>& numbers) {
  std::vector<std::string> named;
  for (std::size_t i = 0; i < std::min(numbers.size(), kLinesNamed); ++i) {
    named.push_back(std::to_string(numbers[i]));
  }
  if (numbers.size() > kLinesNamed) named.push_back(std::to_string(numbers.size() - kLinesNamed) + " more");
  std::string list;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) list += i + 1 == named.size() ? " and " : ", ";
    list += named[i];
  }
  if (numbers.size() == 1) return path + ": line " + list + " is not a record of the history: it was passed over";
  return path + ": lines " + list + " are not records of the history: they were passed over";
}

std::optional<std::string> WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take fewer bytes than asked, so the next one goes on from `written`.
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string(std::strerror(errno));
    written += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> HistoryPath(
    const std::function<const char*(const char*)>& variable) {
  const char* data_home = variable("XDG_DATA_HOME");
  std::string base;
  // A relative or empty value counts as unset, and HOME is tried instead.
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = variable("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + kProgramFolder + "/" + kHistoryFileName;
}

std::string EscapedField(std::string_view field) {
  std::string escaped;
  for (const char c : field) {
    switch (c) {
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      // Doubling the backslash keeps a typed backslash and "t" apart from an escaped tab when the
      // field is read back.
      case '\\': escaped += "\\\\"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string UnescapedField(std::string_view field) {
  std::string plain;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end has nothing to pair with and stays as it is.
    if (field[i] != '\\' || i + 1 == field.size()) {
      plain += field[i];
      continue;
    }
    switch (field[++i]) {
      case 't': plain += '\t'; break;
      case 'n': plain += '\n'; break;
      case 'r': plain += '\r'; break;
      case '\\': plain += '\\'; break;
      default: plain += '\\'; plain += field[i];
    }
  }
  return plain;
}

std::string HistoryDate(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string HistoryLine(const CopyRecord& record) {
  return EscapedField(record.date) + '\t' + EscapedField(record.source) + '\t' +
         EscapedField(record.speed) + '\t' + std::to_string(record.percent) + '\t' +
         EscapedField(ErrorsField(record.errors)) + '\t' + EscapedField(record.kind) + '\t' +
         std::to_string(record.koch_lesson) + '\t' + std::to_string(record.groups) + '\t' +
         EscapedField(SignsField(record.signs)) +
         (record.kind == kDrillKind ? '\t' + EscapedField(TimesField(record.times)) : "") + '\n';
}

std::optional<CopyRecord> ParseHistoryLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 5 && fields.size() != 9 && fields.size() != 10) return std::nullopt;
  const auto percent = WholeNumber(fields[3]);
  auto errors = ParseErrors(UnescapedField(fields[4]));
  if (!percent || *percent > 100 || !errors) return std::nullopt;  // the header among them
  CopyRecord record;
  record.date = UnescapedField(fields[0]);
  record.source = UnescapedField(fields[1]);
  record.speed = UnescapedField(fields[2]);
  record.percent = *percent;
  record.errors = std::move(*errors);
  if (fields.size() == 5) return record;
  const auto lesson = WholeNumber(fields[6]);
  const auto groups = WholeNumber(fields[7]);
  auto signs = ParseSigns(UnescapedField(fields[8]));
  record.kind = UnescapedField(fields[5]);
  if (record.kind.empty() || !lesson || !groups || !signs) return std::nullopt;
  record.koch_lesson = *lesson;
  record.groups = *groups;
  record.signs = std::move(*signs);
  // Only a drill's line holds answer times, and it always has the column.
  if ((fields.size() == 10) != (record.kind == kDrillKind)) return std::nullopt;
  if (fields.size() == 10) {
    auto times = ParseTimes(UnescapedField(fields[9]));
    if (!times) return std::nullopt;
    record.times = std::move(*times);
  }
  return record;
}

std::optional<std::string> AppendToHistory(const std::string& path, const CopyRecord& record) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (auto problem = MakeFolders(path.substr(0, slash))) return problem;
  }
  // Opened for reading too: its last byte tells whether a line end is
  // missing.
  RegularFileOpening opening = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT, 0600);
  if (!opening.file.valid()) return path + " " + opening.problem;
  const int fd = opening.file.get();
  struct stat status {};
  std::string bytes = HistoryLine(record);
  if (fstat(fd, &status) == 0 && status.st_size == 0) {
    bytes = kHistoryHeader + ("\n" + bytes);
  } else if (status.st_size > 0) {
    // A last line without its line end (an editor's, a cut-short write)
    // keeps its own line: the record starts on the next.
    char last = '\n';
    if (auto problem = ReadAt(fd, &last, 1, status.st_size - 1)) {
      return "cannot read " + path + ": " + *problem;
    }
    if (last != '\n') bytes.insert(0, 1, '\n');
  }
  // One write appends the whole line: two checks at once do not mix.
  std::optional<std::string> problem = WriteAll(fd, bytes);
  if (const int error = opening.file.Close(); error != 0 && !problem) problem = std::strerror(error);
  if (problem) return "cannot write " + path + ": " + *problem;
  return std::nullopt;
}

std::string ReadBack(const std::string& path, const std::function<bool(CopyRecord&& record)>& take) {
  RegularFileOpening opening = OpenRegularFile(path, O_RDONLY);
  if (!opening.file.valid()) {
    // No history yet is no fault.
    return opening.error == ENOENT ? "" : path + " " + opening.problem;
  }
  const int fd = opening.file.get();
  struct stat status {};
  if (fstat(fd, &status) != 0) return "cannot read " + path + ": " + std::strerror(errno);
  // Read from the end a piece at a time, until `take` has had enough or the
  // start is reached: the newest records are the ones wanted, however long
  // the history has grown.
  std::string tail;  // the bytes from `at` to the first line end after it
  off_t at = status.st_size;
  std::vector<off_t> unreadable;  // where each line that is not a record starts
  bool more = true;
  const off_t stop = status.st_size > kMostReadBack ? status.st_size - kMostReadBack : 0;
  while (more && at > stop) {
    const std::size_t size = static_cast<std::size_t>(std::min<off_t>(at - stop, kReadBackPiece));
    at -= static_cast<off_t>(size);
    std::string piece(size, '\0');
    if (auto problem = ReadAt(fd, piece.data(), size, at)) return "cannot read " + path + ": " + *problem;
    tail.insert(0, piece);
    // Every line whole in `tail` but its first (which may start before
    // `at`), newest first.
    std::size_t end = tail.size();
    while (more) {
      const std::size_t line_end = end == 0 ? std::string::npos : tail.rfind('\n', end - 1);
      if (line_end == std::string::npos && at != 0) break;
      const std::size_t start = line_end == std::string::npos ? 0 : line_end + 1;
      const std::string_view line(tail.data() + start, end - start);
      if (auto record = ParseHistoryLine(line)) {
        more = take(std::move(*record));
      } else if (!line.empty() && !IsHeader(line)) {
        unreadable.push_back(at + static_cast<off_t>(start));
      }
      end = line_end == std::string::npos ? 0 : line_end;
      if (line_end == std::string::npos) break;
    }
    tail.erase(end);
    if (at == 0) break;
  }
  if (unreadable.empty()) return "";
  std::vector<long long> numbers;
  if (auto problem = LineNumbers(fd, std::move(unreadable), numbers)) {
    return "cannot read " + path + ": " + *problem;
  }
  return UnreadableLinesProblem(path, numbers);
}

HistoryReading LastRecords(const std::string& path, int count) {
  HistoryReading reading;
  if (count <= 0) return reading;
  std::deque<CopyRecord> last;
  reading.problem = ReadBack(path, [&last, count](CopyRecord&& record) {
    last.push_front(std::move(record));
    return static_cast<int>(last.size()) < count;
  });
  reading.records.assign(last.begin(), last.end());
  return reading;
}

std::map<std::string, std::vector<int>> AnswerTimes(const std::vector<CopyRecord>& records) {
  std::map<std::string, std::vector<int>> times;
  for (const CopyRecord& record : records) {
    if (record.kind != kDrillKind) continue;
    for (const CopyRecord::SignTimes& sign : record.times) {
      auto& all = times[sign.sign];
      all.insert(all.end(), sign.milliseconds.begin(), sign.milliseconds.end());
    }
  }
  return times;
}

int MedianOf(std::vector<int> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::map<std::string, int> WeakSigns(const std::vector<CopyRecord>& records) {
  std::map<std::string, int> weights;
  for (const CopyRecord& record : records) {
    // A sign not seen before starts at 0: "B:2" in one record and "B:1" in another give B the
    // weight 3.
    for (const auto& [sign, count] : record.errors) weights[sign] += count;
  }
  return weights;
}

}  // namespace morsemid
