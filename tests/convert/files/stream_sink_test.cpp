#include "convert/files/stream_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/error_stop.h"
#include "support/child_process.h"
#include "support/stop_from.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::StopFrom;

class StreamSinkTest : public testing::TempDirTest {};

// Small appends are gathered, large ones go out whole; either way the
// bytes land in order, and nothing may be written back.
TEST_F(StreamSinkTest, AppendsLandInOrder) {
  const int fd = open("OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    StreamSink sink(fd, "OUT");
    for (const std::size_t size : {1u, 100u, 70000u, 3u, 65536u, 65535u, 2u}) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      sink.Append(piece);
      expected += piece;
    }
    EXPECT_EQ(sink.written(), expected.size());
    EXPECT_EQ(StopFrom([&] { sink.WriteAt(0, "x"); }).message(), "Illegal function call");
    sink.Flush();
  }
  close(fd);
  EXPECT_EQ(ReadFile("OUT"), expected);
}

TEST_F(StreamSinkTest, AFullDeviceIsDiskFull) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  StreamSink sink(fd, "OUT.WAV");
  sink.Append("RIFF");
  const ErrorStop stop = StopFrom([&] { sink.Flush(); });
  close(fd);
  EXPECT_EQ(stop.message(), "Disk full");
  EXPECT_EQ(stop.where(), "while writing OUT.WAV");
}

// A pipe whose reader has gone: for the standard output a write error of
// its own, not an error stop of a file.
TEST_F(StreamSinkTest, AReaderGoneIsAFailureOfTheStandardOutput) {
  const int status = testing::StatusOfChild([] {
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (pipe(ends) != 0) return 1;
    close(ends[0]);
    StreamSink sink(ends[1], "the standard output", true);
    sink.Append("MThd");
    try {
      sink.Flush();
    } catch (const StandardOutputFailure& failure) {
      return failure.error_number() == EPIPE &&
                     std::string(failure.what()) == "write error on standard output: Broken pipe"
                 ? 0
                 : 2;
    }
    return 3;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace morsemid
