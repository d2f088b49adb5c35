/*
 * Tests --stats from the parsed command line to its output, status and files. Each run finds its
 * history through a substitute environment that points into a temporary folder, where Record has
 * put the lines to be counted. The tests cover the printed statistics, the chart written to a file
 * or the standard output, and the targets that are refused or cannot be written. The last test
 * needs no folder, as it only parses option combinations.
 */
#include "app/stats/stats_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/copy/copy_history.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

namespace fs = std::filesystem;

class StatsRunTest : public testing::TempDirTest {
 protected:
  // Runs --stats with `arguments` (beside it) and the history of the
  // folder "data"; the status, and what it printed.
  int Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"--stats"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const CommandLine line = ParseCommandLine(all);
    // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value. The run goes on even if the line was refused.
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    // Both streams are emptied first, so a test sees what its latest run printed and nothing
    // earlier.
    out_.str("");
    err_.str("");
    const std::string data = (dir() / "data").string();
    // Answers for XDG_DATA_HOME alone and gives null for other names, so this lookup hands over
    // nothing from the real environment. The lambda holds its own copy of the path, which keeps
    // the returned pointer valid while the lambda lives.
    return RunStats(line, [data](const char* name) -> const char* {
      return std::string_view(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
    }, out_, err_);
  }
  void Record(int percent) {
    CopyRecord record;
    record.date = "2026-12-21T10:00:00Z";
    record.source = "--koch";
    record.speed = "20 WPM";
    record.percent = percent;
    record.kind = kCopyKind;
    record.koch_lesson = 2;
    record.groups = 25;
    record.signs = {{"K", 10, 9}};
    // A failure here ends Record but not the test that called it. In a fresh folder the append
    // must succeed although data/morsemid has not been made by the test.
    ASSERT_EQ(AppendToHistory(History(), record), std::nullopt);
  }
  // Must name the file that RunStats derives from the folder given as XDG_DATA_HOME, or Record
  // would fill a history that the run does not read.
  std::string History() const { return (dir() / "data/morsemid/history.tsv").string(); }
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(StatsRunTest, AMissingOrEmptyHistoryIsOnePlainLine) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(out_.str(), "No sessions in the history yet (" + History() + ").\n");
  EXPECT_EQ(err_.str(), "");
  // The first run had no folder at all. Now the file exists with its header alone, and the same
  // line is expected.
  fs::create_directories(dir() / "data/morsemid");
  WriteFile("data/morsemid/history.tsv", std::string(kHistoryHeader) + "\n");
  EXPECT_EQ(Run({"--svg", "s.svg"}), 0);
  EXPECT_EQ(out_.str(), "No sessions in the history yet (" + History() + ").\n");
  EXPECT_FALSE(Exists("s.svg"));  // no chart of nothing
}

TEST_F(StatsRunTest, PrintsTheStatisticsAndWarnsOfLinesPassedOver) {
  Record(92);
  std::ofstream(History(), std::ios::app) << "not a record\n";
  Record(80);
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(out_.str().find("92 %"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("80 %"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Koch lesson"), std::string::npos) << out_.str();
  EXPECT_NE(err_.str().find("line 3 is not a record"), std::string::npos) << err_.str();
}

TEST_F(StatsRunTest, TheChartIsPutInPlaceWhole) {
  Record(92);
  WriteFile("s.svg", "old");
  EXPECT_EQ(Run({"--svg", "s.svg"}), 0);
  EXPECT_EQ(out_.str(), "s.svg: the chart of 1 session and 1 sign\n");
  const std::string svg = ReadFile("s.svg");
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
  EXPECT_NE(svg.find(">92 %<"), std::string::npos);
  // The old chart is replaced and no working file stays beside it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"data", "s.svg"}));
  // On the standard output.
  EXPECT_EQ(Run({"--svg", "-"}), 0);
  // With "-" the output is the chart alone, byte for byte the file's content, without the line
  // that counts sessions and signs.
  EXPECT_EQ(out_.str(), svg);
}

TEST_F(StatsRunTest, AChartThatCannotBeWrittenLeavesNothing) {
  Record(92);
  // Onto the history it is made from: refused before anything is written.
  const std::string before = ReadFile("data/morsemid/history.tsv");
  // A refused target gives status 2; the failed writes further down give 255. The relative name
  // here and the full path of the history differ as text, so the files themselves have to be
  // compared.
  EXPECT_EQ(Run({"--svg", "data/morsemid/history.tsv"}), 2);
  EXPECT_NE(err_.str().find("are the same file"), std::string::npos) << err_.str();
  EXPECT_EQ(ReadFile("data/morsemid/history.tsv"), before);
  // Onto the configuration read.
  WriteFile("mine.toml", "wpm = 20\n");
  EXPECT_EQ(Run({"--config", "mine.toml", "--svg", "./mine.toml"}), 2);
  EXPECT_NE(err_.str().find("--svg ./mine.toml and the configuration mine.toml are the same file"),
            std::string::npos) << err_.str();
  EXPECT_EQ(ReadFile("mine.toml"), "wpm = 20\n");
  // Into a folder that is not there.
  EXPECT_EQ(Run({"--svg", "no/s.svg"}), 255);
  EXPECT_NE(err_.str().find("Path not found"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
  // Into a folder the user may not write.
  fs::create_directory(dir() / "locked");
  // Mode 0555 takes away the right to create files in the folder. It would not hold back root,
  // hence the attempt as an ordinary user below.
  ASSERT_EQ(chmod("locked", 0555), 0);
  // The history readable by that user too.
  for (const char* path : {"data", "data/morsemid"}) ASSERT_EQ(chmod(path, 0755), 0);
  ASSERT_EQ(chmod("data/morsemid/history.tsv", 0644), 0);
  AsOrdinaryUser([this] {
    EXPECT_EQ(Run({"--svg", "locked/s.svg"}), 255);
    EXPECT_NE(err_.str().find("Permission denied"), std::string::npos) << err_.str();
    // Not even a partly written file may remain in the folder.
    EXPECT_TRUE(fs::is_empty(dir() / "locked"));
  });
}

// The cases also vary the order and the form of the options: --svg=s.svg may stand before --stats,
// and --extended before it is still refused.
TEST(StatsOptionsTest, StatsGoesAloneWithItsChartAndTheConfiguration) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;  // "" when it runs
  } cases[] = {
      {{"--stats"}, ""},
      {{"--stats", "--svg", "s.svg"}, ""},
      {{"--svg=s.svg", "--stats", "--no-config"}, ""},
      {{"--svg", "s.svg"}, "--svg charts the history: give it with --stats"},
      {{"--stats", "--svg="}, "--svg needs the name of a file"},
      {{"--stats", "NOTES"}, "--stats shows the history: it takes no NAME"},
      {{"--stats", "--wpm", "20"}, "--stats shows the history and converts nothing: it does not take --wpm"},
      {{"--stats", "--print"}, "--stats shows the history and converts nothing: it does not take --print"},
      {{"--extended", "--stats"}, "--stats shows the history and converts nothing: it does not take --extended"},
      {{"--stats", "-o", "x.mid"}, "--stats shows the history and converts nothing: it does not take -o"},
      {{"--stats", "--decode", "x.wav"}, "--stats shows the history and converts nothing: it does not take --decode"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error) << c.arguments.back();
    // The action follows from the expected error: a case without one must run, the others must be
    // usage errors.
    EXPECT_EQ(line.action, c.error.empty() ? CommandLine::Action::kRun : CommandLine::Action::kUsageError);
  }
}

}  // namespace
}  // namespace morsemid
