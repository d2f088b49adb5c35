#include "app/batch/descriptor_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

using DescriptorBufferTest = testing::TempDirTest;

// Small writes are gathered and large ones go straight out; the bytes
// arrive in order, whole.
TEST_F(DescriptorBufferTest, EveryByteArrivesInOrder) {
  const int fd = open("OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    for (const std::size_t size : {1u, 5000u, 70000u, 65536u, 3u, 131072u}) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      out << piece << '\n';
      expected += piece + '\n';
    }
    EXPECT_TRUE(out.flush());
  }
  close(fd);
  EXPECT_EQ(ReadFile("OUT"), expected);
}

// A write the device refuses fails the stream, with the reason in errno
// for the one who reports it.
TEST_F(DescriptorBufferTest, AFailedWriteFailsTheStreamWithItsReason) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  DescriptorBuffer buffer(fd);
  std::ostream out(&buffer);
  out << "CQ CQ\n";
  errno = 0;
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(errno, ENOSPC);
  close(fd);
}

}  // namespace
}  // namespace morsemid
