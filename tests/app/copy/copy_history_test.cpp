#include "app/copy/copy_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

std::optional<std::string> PathIn(const Environment& environment) {
  return HistoryPath([&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(CopyHistoryTest, PathInTheXdgDataDirectory) {
  const struct {
    Environment environment;
    std::optional<std::string> path;
  } cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, "/data/morsemid/history.tsv"},
      {{{"XDG_DATA_HOME", "/data/"}}, "/data/morsemid/history.tsv"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/morsemid/history.tsv"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/morsemid/history.tsv"},
      // A relative data directory is not one: the default takes its place.
      {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/morsemid/history.tsv"},
      {{{"XDG_DATA_HOME", "data"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathIn(c.environment), c.path) << c.path.value_or("none");
  }
}

TEST(CopyHistoryTest, FieldsEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"NOTES.TXT", "NOTES.TXT"},
      {"A\tB.TXT", "A\\tB.TXT"},
      {"two\nlines\r.TXT", "two\\nlines\\r.TXT"},
      {"back\\slash\\t", "back\\\\slash\\\\t"},
  };
  for (const auto& [plain, escaped] : cases) {
    EXPECT_EQ(EscapedField(plain), escaped);
    EXPECT_EQ(UnescapedField(escaped), plain);
  }
}

TEST(CopyHistoryTest, LineAndBack) {
  const CopyRecord record{"2026-12-25T01:30:00Z", "my\tnotes\n.TXT", "25 WPM, Farnsworth 15", 75,
                          {{"B", 2}, {":", 1}, {"<AR>", 1}}, kCopyKind, 5, 2,
                          {{"B", 3, 1}, {":", 1, 0}, {"<AR>", 1, 0}, {"K", 4, 4}}, {}};
  const std::string line = HistoryLine(record);
  EXPECT_EQ(line,
            "2026-12-25T01:30:00Z\tmy\\tnotes\\n.TXT\t25 WPM, Farnsworth 15\t75\tB:2 ::1 <AR>:1"
            "\tcopy\t5\t2\tB:3/1 ::1/0 <AR>:1/0 K:4/4\n");
  EXPECT_EQ(ParseHistoryLine(line.substr(0, line.size() - 1)), record);
  // A line of the first five columns: a copy check of no lesson known.
  EXPECT_EQ(ParseHistoryLine("2026-12-25T01:30:00Z\tA.TXT\t20 WPM\t90\tQ:1"),
            (CopyRecord{"2026-12-25T01:30:00Z", "A.TXT", "20 WPM", 90, {{"Q", 1}}, "", 0, 0, {}, {}}));
  for (const char* wrong : {
           kHistoryHeader, kFiveColumnHeader, "2026\tX\t20 WPM\tmany\t", "2026\tX\t20 WPM\t90\tB",
           "2026\tX\t20 WPM\t101\t",                      // more than all
           "2026\tX\t20 WPM\t90\t\tcopy\t5\t2",           // a column short
           "2026\tX\t20 WPM\t90\t\t\t5\t2\tK:1/1",         // no kind
           "2026\tX\t20 WPM\t90\t\tcopy\tfive\t2\tK:1/1",  // no lesson's number
           "2026\tX\t20 WPM\t90\t\tcopy\t5\t-2\tK:1/1",
           "2026\tX\t20 WPM\t90\t\tcopy\t5\t2\tK:1/2",     // more right than sent
           "2026\tX\t20 WPM\t90\t\tcopy\t5\t2\tK:1",
           "2026\tX\t20 WPM\t90\t\tcopy\t5\t2\t:1/1",
       }) {
    EXPECT_EQ(ParseHistoryLine(wrong), std::nullopt) << wrong;
  }
}

// A drill's line adds each sign's answer times; the comma and the colon are
// signs too.
TEST(CopyHistoryTest, DrillLineAndBack) {
  CopyRecord drill{"2026-12-25T01:30:00Z", "KOCH 2", "20 WPM to 22 WPM", 80, {{"M", 1}}, kDrillKind,
                   2, 5, {{"K", 3, 3}, {"M", 1, 0}, {",", 1, 1}}, {}};
  drill.times = {{"K", {230, 250, 1310}}, {"M", {402}}, {",", {0}}};
  const std::string line = HistoryLine(drill);
  EXPECT_EQ(line,
            "2026-12-25T01:30:00Z\tKOCH 2\t20 WPM to 22 WPM\t80\tM:1\tdrill\t2\t5"
            "\tK:3/3 M:1/0 ,:1/1\tK:230,250,1310 M:402 ,:0\n");
  EXPECT_EQ(ParseHistoryLine(line.substr(0, line.size() - 1)), drill);
  for (const char* wrong : {
           kNineColumnHeader,
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1",          // a drill without its times
           "2026\tX\t20 WPM\t90\t\tcopy\t0\t1\tE:1/1\tE:200",   // a copy with times
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1\tE:",
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1\tE:200,",
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1\tE:-5",
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1\t:200",
           "2026\tX\t20 WPM\t90\t\tdrill\t0\t1\tE:1/1\tE:2s",
       }) {
    EXPECT_EQ(ParseHistoryLine(wrong), std::nullopt) << wrong;
  }
}

TEST(CopyHistoryTest, AnswerTimesOfTheDrillsAlone) {
  CopyRecord first, copy, second;
  first.kind = second.kind = kDrillKind;
  copy.kind = kCopyKind;
  first.times = {{"E", {300, 100}}, {"T", {500}}};
  copy.times = {{"E", {9000}}};  // no drill's
  second.times = {{"E", {200}}};
  const auto times = AnswerTimes({first, copy, second});
  EXPECT_EQ(times, (std::map<std::string, std::vector<int>>{{"E", {300, 100, 200}}, {"T", {500}}}));
  const std::pair<std::vector<int>, int> medians[] = {
      {{}, 0}, {{7}, 7}, {{300, 100, 200}, 200}, {{40, 10, 30, 20}, 20}, {{5, 5, 1}, 5}};
  for (const auto& [values, median] : medians) EXPECT_EQ(MedianOf(values), median);
}

TEST(CopyHistoryTest, DateIsIsoUtc) {
  EXPECT_EQ(HistoryDate(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(HistoryDate(1798162200), "2026-12-25T01:30:00Z");
}

using CopyHistoryFileTest = testing::TempDirTest;

TEST_F(CopyHistoryFileTest, CreatedWithItsFoldersPrivateAndAppended) {
  const std::string path = (dir() / "data/morsemid/history.tsv").string();
  const CopyRecord first{"2026-12-25T01:30:00Z", "A.TXT", "20 WPM", 90, {{"Q", 1}}, kCopyKind, 3, 2, {{"Q", 2, 1}}, {}};
  const CopyRecord second{"2026-12-25T01:31:00Z", "--text", "20 WPM", 100, {}, kCopyKind, 0, 1, {{"E", 1, 1}}, {}};
  EXPECT_EQ(AppendToHistory(path, first), std::nullopt);
  EXPECT_EQ(AppendToHistory(path, second), std::nullopt);
  EXPECT_EQ(ReadFile("data/morsemid/history.tsv"),
            std::string(kHistoryHeader) + "\n" + HistoryLine(first) + HistoryLine(second));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  for (const char* folder : {"data", "data/morsemid"}) {
    ASSERT_EQ(stat((dir() / folder).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(LastRecords(path, 10).records, (std::vector<CopyRecord>{first, second}));
  EXPECT_EQ(LastRecords(path, 1).records, (std::vector<CopyRecord>{second}));
  EXPECT_EQ(LastRecords(path, 10).problem, "");
}

// A history begun by an earlier version, under its own header, reads
// without a warning, and a drill's line goes on after its copy checks.
TEST_F(CopyHistoryFileTest, EarlierHeadersAreHeaders) {
  const CopyRecord copy{"2026-12-24T01:30:00Z", "A.TXT", "20 WPM", 70, {{"Q", 1}}, kCopyKind, 0, 1, {{"Q", 1, 0}}, {}};
  CopyRecord drill{"2026-12-25T01:30:00Z", "--chars", "20 WPM to 21 WPM", 100, {}, kDrillKind, 0, 1, {{"E", 1, 1}}, {}};
  drill.times = {{"E", {250}}};
  const std::string path = (dir() / "history.tsv").string();
  for (const char* header : {kFiveColumnHeader, kNineColumnHeader}) {
    WriteFile("history.tsv", std::string(header) + "\n" + HistoryLine(copy));
    ASSERT_EQ(AppendToHistory(path, drill), std::nullopt);
    const HistoryReading reading = LastRecords(path, 10);
    EXPECT_EQ(reading.records, (std::vector<CopyRecord>{copy, drill})) << header;
    EXPECT_EQ(reading.problem, "") << header;
  }
}

TEST_F(CopyHistoryFileTest, UnwritableHistoryIsAProblemToWarnOf) {
  // A file where the folder should be: refused even to root.
  WriteFile("data", "not a folder");
  const auto problem =
      AppendToHistory((dir() / "data/morsemid/history.tsv").string(), CopyRecord{});
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("data/morsemid"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("Not a directory"), std::string::npos) << *problem;
}

TEST_F(CopyHistoryFileTest, MissingHistoryHasNoRecords) {
  const HistoryReading reading = LastRecords((dir() / "none.tsv").string(), 10);
  EXPECT_TRUE(reading.records.empty());
  EXPECT_EQ(reading.problem, "");
}

TEST_F(CopyHistoryFileTest, WeakSignsOfTheLastChecks) {
  const std::string path = (dir() / "history.tsv").string();
  for (int i = 0; i < 12; ++i) {
    // The two oldest checks missed only X: they are past the last ten.
    const auto errors = i < 2 ? std::vector<std::pair<std::string, int>>{{"X", 5}}
                              : std::vector<std::pair<std::string, int>>{{"B", 1}, {"Q", i % 2}};
    ASSERT_EQ(AppendToHistory(path, {"2026-12-25T01:30:00Z", "A.TXT", "20 WPM", 80, errors, kCopyKind, 0, 1, {}, {}}),
              std::nullopt);
  }
  WriteFile("history.tsv", ReadFile("history.tsv") + "a line of another program\n");
  const HistoryReading reading = LastRecords(path, kWeakChecks);
  EXPECT_EQ(WeakSigns(reading.records), (std::map<std::string, int>{{"B", 10}, {"Q", 5}}));
  EXPECT_EQ(reading.problem, path + ": line 14 is not a record of the history: it was passed over");
}

// The newest checks are read from the end, across the pieces the file is
// read in, however many lines come before them.
TEST_F(CopyHistoryFileTest, LastRecordsReadFromTheEnd) {
  std::string text = std::string(kHistoryHeader) + "\n";
  std::vector<CopyRecord> all;
  for (int i = 0; i < 3000; ++i) {
    all.push_back({"2026-12-25T01:30:00Z", std::string("T").append(std::to_string(i)) + ".TXT", "20 WPM", i % 101, {}, kCopyKind, 0, 1, {}, {}});
    text += HistoryLine(all.back());
  }
  WriteFile("history.tsv", text);
  const std::string path = (dir() / "history.tsv").string();
  for (const int count : {1, 10, 700, 3000, 5000}) {
    const HistoryReading reading = LastRecords(path, count);
    const auto first = all.end() - std::min<std::ptrdiff_t>(count, std::ssize(all));
    EXPECT_EQ(reading.records, std::vector<CopyRecord>(first, all.end())) << count;
    EXPECT_EQ(reading.problem, "") << count;
  }
}

// A last line without its line end keeps it; the new record starts on a
// line of its own and both read back.
TEST_F(CopyHistoryFileTest, RecordAfterALastLineWithoutItsEnd) {
  const CopyRecord old{"2026-12-24T01:30:00Z", "A.TXT", "20 WPM", 70, {{"Q", 1}}, kCopyKind, 0, 1, {}, {}};
  const CopyRecord added{"2026-12-25T01:30:00Z", "B.TXT", "20 WPM", 90, {}, kCopyKind, 0, 1, {}, {}};
  std::string line = HistoryLine(old);
  line.pop_back();
  WriteFile("history.tsv", std::string(kHistoryHeader) + "\n" + line);
  const std::string path = (dir() / "history.tsv").string();
  ASSERT_EQ(AppendToHistory(path, added), std::nullopt);
  EXPECT_EQ(ReadFile("history.tsv"),
            std::string(kHistoryHeader) + "\n" + HistoryLine(old) + HistoryLine(added));
  EXPECT_EQ(LastRecords(path, 10).records, (std::vector<CopyRecord>{old, added}));
}

// What is not a regular file is refused at once, never waited on or read:
// a named pipe nobody writes, a folder, a device; a binary file is read but
// warned of.
TEST_F(CopyHistoryFileTest, NoHistoryButARegularFile) {
  ASSERT_EQ(mkfifo((dir() / "pipe.tsv").c_str(), 0600), 0);
  std::filesystem::create_directory(dir() / "folder.tsv");
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {(dir() / "pipe.tsv").string(), "is a named pipe, not a regular file"},
      {(dir() / "folder.tsv").string(), "is a folder, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    const HistoryReading reading = LastRecords(c.path, kWeakChecks);
    EXPECT_TRUE(reading.records.empty()) << c.path;
    EXPECT_EQ(reading.problem, c.path + " " + c.problem);
    EXPECT_EQ(AppendToHistory(c.path, CopyRecord{}), c.path + " " + c.problem);
  }
  WriteFile("binary.tsv", std::string("\x7f" "ELF\0\0\x01\x02\n\xff\xfe\0\n", 13));
  const HistoryReading reading = LastRecords((dir() / "binary.tsv").string(), kWeakChecks);
  EXPECT_TRUE(reading.records.empty());
  EXPECT_EQ(reading.problem, (dir() / "binary.tsv").string() +
                                 ": lines 1 and 2 are not records of the history: they were passed over");
}

// A line that is not a record is passed over with one warning that names
// it by its number, counted from the file's start however far back the
// reading began, and the records around it still count; lines of the
// first five columns, a second header and blank lines are the history's.
TEST_F(CopyHistoryFileTest, UnreadableLinesNamedByTheirNumbers) {
  const CopyRecord record{"2026-12-25T01:30:00Z", "A.TXT", "20 WPM", 80, {{"Q", 1}}, kCopyKind, 3, 25, {{"Q", 2, 1}}, {}};
  const std::string good = HistoryLine(record);
  const std::string five = "2026-12-24T01:30:00Z\tB.TXT\t20 WPM\t70\tQ:2\n";
  std::string long_start = std::string(kHistoryHeader) + "\n";
  for (int i = 0; i < 4000; ++i) long_start += good;  // past the first piece read
  const struct {
    const char* what;
    std::string text;
    int count;
    std::size_t records;
    std::string problem;  // after the path
  } cases[] = {
      {"one bad line among records", std::string(kHistoryHeader) + "\n" + good + "garbage\n" + five + good, 10, 3,
       ": line 3 is not a record of the history: it was passed over"},
      {"blank lines and a second header", std::string(kHistoryHeader) + "\n\n" + good + kFiveColumnHeader + "\n" + five, 10, 2,
       ""},
      {"a last line cut short", std::string(kHistoryHeader) + "\n" + good + good.substr(0, 30), 10, 1,
       ": line 3 is not a record of the history: it was passed over"},
      {"many bad lines", std::string(kHistoryHeader) + "\nx\n" + good + "y\nz\n\tcopy\n" + good + "w\n", 10, 2,
       ": lines 2, 4, 5 and 2 more are not records of the history: they were passed over"},
      {"counted from the start", long_start + "bad\tline\n" + good, 10, 10,
       ": line 4002 is not a record of the history: it was passed over"},
      // Only what is read is looked at: a bad line before the last records
      // wanted is no problem of this reading.
      {"before the records wanted", std::string(kHistoryHeader) + "\nbad\n" + good + good, 2, 2, ""},
  };
  const std::string path = (dir() / "history.tsv").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("history.tsv", c.text);
    const HistoryReading reading = LastRecords(path, c.count);
    EXPECT_EQ(reading.records.size(), c.records);
    EXPECT_EQ(reading.problem, c.problem.empty() ? "" : path + c.problem);
  }
}

// ReadBack hands the newest record first and stops when told.
TEST_F(CopyHistoryFileTest, ReadBackNewestFirstUntilEnough) {
  std::string text = std::string(kHistoryHeader) + "\n";
  for (int i = 1; i <= 5; ++i) {
    text += HistoryLine({"2026-12-25T01:30:00Z", "T.TXT", "20 WPM", i * 10, {}, kCopyKind, i, 25, {}, {}});
  }
  WriteFile("history.tsv", text);
  std::vector<int> lessons;
  const std::string problem = ReadBack((dir() / "history.tsv").string(), [&lessons](CopyRecord&& record) {
    lessons.push_back(record.koch_lesson);
    return record.koch_lesson > 3;
  });
  EXPECT_EQ(problem, "");
  EXPECT_EQ(lessons, (std::vector<int>{5, 4, 3}));
}

}  // namespace
}  // namespace morsemid
