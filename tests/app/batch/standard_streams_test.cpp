#include "app/batch/standard_streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "app/batch/batch.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// A stream onto a full disk. Like the C library's buffer of standard
// output, it takes the bytes and fails when they are flushed, errno saying
// why; or, with `at_once`, it refuses them as they are written.
class FullBuffer : public std::streambuf {
 public:
  explicit FullBuffer(bool at_once = false) : at_once_(at_once) {}

 protected:
  int_type overflow(int_type c) override {
    if (!at_once_) return traits_type::not_eof(c);
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    if (!at_once_) return count;
    errno = ENOSPC;
    return 0;
  }
  int sync() override {
    errno = ENOSPC;
    return -1;
  }

 private:
  bool at_once_;
};

struct StreamCase {
  const char* what;
  int status;
  bool out_fails;
  bool err_fails;
  bool at_once;
  int finished;
  std::string said;  // on standard error
};

TEST(FinishStandardStreamsTest, AFailedWriteIsReportedAndEndsWithOne) {
  const std::string full = "morsemid: write error on standard output: " +
                           std::string(std::strerror(ENOSPC)) + "\n";
  const StreamCase cases[] = {
      {"both streams work", 0, false, false, false, 0, ""},
      {"standard output fails", 0, true, false, false, 1, full},
      {"standard output failed earlier, its reason gone", 0, true, false, true, 1,
       "morsemid: write error on standard output\n"},
      {"standard error fails", 0, false, true, false, 1, ""},
      {"standard error failed earlier", 0, false, true, true, 1, ""},
      {"both fail", 0, true, true, false, 1, ""},
      {"an error stop keeps its status", 255, true, false, false, 255, full},
      {"wrong arguments keep theirs", 2, false, true, false, 2, ""},
      // A signal cut the output short on purpose: no write error is added.
      {"SIGTERM ended the run", 143, true, false, false, 143, ""},
  };
  for (const auto& c : cases) {
    FullBuffer full_out(c.at_once);
    FullBuffer full_err(c.at_once);
    std::ostringstream out_text;
    std::ostringstream err_text;
    std::ostream out(c.out_fails ? static_cast<std::streambuf*>(&full_out) : out_text.rdbuf());
    std::ostream err(c.err_fails ? static_cast<std::streambuf*>(&full_err) : err_text.rdbuf());
    out << "a line\n";
    err << "";
    EXPECT_EQ(FinishStandardStreams(c.status, out, err), c.finished) << c.what;
    EXPECT_EQ(err_text.str(), c.said) << c.what;
  }
}

using BatchIntoFullOutputTest = testing::TempDirTest;

// The success line cannot be written, yet the file is complete: the same
// bytes as a run whose line could be written.
TEST_F(BatchIntoFullOutputTest, FileIsCompletedAndTheRunEndsWithOne) {
  WriteFile("A.TXT", "PARIS PARIS");
  std::ostringstream out_text;
  std::ostringstream err_text;
  ASSERT_EQ(RunBatch(ParseCommandLine({"--wpm", "12", "A"}), out_text, err_text), 0);
  const std::string expected = ReadFile("A.MID");
  std::filesystem::remove("A.MID");

  FullBuffer full;
  std::ostream out(&full);
  const int status = RunBatch(ParseCommandLine({"--wpm", "12", "A"}), out, err_text);
  EXPECT_EQ(FinishStandardStreams(status, out, err_text), 1);
  EXPECT_EQ(ReadFile("A.MID"), expected);
  EXPECT_NE(err_text.str().find("write error on standard output"), std::string::npos);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.MID", "A.TXT"}));
}

}  // namespace
}  // namespace morsemid
