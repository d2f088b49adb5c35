#include "convert/outputs/sndfile/sound_file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

class SoundFileIoTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fd_ = open("OUT", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    close(fd_);
    TempDirTest::TearDown();
  }
  static std::int64_t Put(SoundFileIo& io, std::string_view bytes) {
    return io.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }
  std::uintmax_t OnDisk() const { return std::filesystem::file_size("OUT"); }

  int fd_ = -1;
};

// libsndfile writes its header, seeks back to patch lengths into it and
// reads what it wrote: all of it lands where the positions say, whether
// the bytes are still gathered or already on the disk.
TEST_F(SoundFileIoTest, GathersWritesAndPatchesInPlace) {
  SoundFileIo io(fd_);
  EXPECT_EQ(Put(io, "RIFF----WAVE"), 12);
  EXPECT_EQ(Put(io, "data"), 4);
  EXPECT_EQ(OnDisk(), 0u);  // gathered
  EXPECT_EQ(io.length(), 16);
  EXPECT_EQ(io.Seek(4, SEEK_SET), 4);
  EXPECT_EQ(Put(io, "1234"), 4);
  EXPECT_EQ(io.Tell(), 8);
  EXPECT_EQ(io.Seek(0, SEEK_END), 16);
  EXPECT_EQ(Put(io, "++"), 2);
  EXPECT_EQ(io.Seek(-2, SEEK_CUR), 16);
  char back[4] = {};
  EXPECT_EQ(io.Seek(4, SEEK_SET), 4);
  EXPECT_EQ(io.Read(back, 4), 4);
  EXPECT_EQ(std::string(back, 4), "1234");
  EXPECT_EQ(io.Tell(), 8);
  ASSERT_TRUE(io.Flush());
  EXPECT_EQ(ReadFile("OUT"), "RIFF1234WAVEdata++");
  EXPECT_EQ(io.length(), 18);
  EXPECT_EQ(io.Seek(-1, SEEK_SET), -1);
}

TEST_F(SoundFileIoTest, WritesLargePiecesAtOnce) {
  SoundFileIo io(fd_);
  Put(io, "head");
  const std::string big(SoundFileIo::kBufferSize, 'x');
  EXPECT_EQ(Put(io, big), static_cast<std::int64_t>(big.size()));
  // The gathered head went first, then the piece, then nothing waits.
  EXPECT_EQ(OnDisk(), 4 + big.size());
  Put(io, "tail");
  EXPECT_EQ(OnDisk(), 4 + big.size());
  ASSERT_TRUE(io.Flush());
  EXPECT_EQ(ReadFile("OUT"), "head" + big + "tail");
}

// A failing write keeps its errno and stops every later one: libsndfile
// sees short counts, the writer the errno.
TEST_F(SoundFileIoTest, AFailureIsRecordedWithItsErrno) {
  const int read_only = open("OUT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0);
  SoundFileIo io(read_only);
  EXPECT_EQ(Put(io, "gathered"), 8);
  EXPECT_FALSE(io.Flush());
  EXPECT_EQ(io.error(), EBADF);
  EXPECT_EQ(Put(io, "more"), 0);
  EXPECT_FALSE(io.Flush());
  close(read_only);
}

TEST_F(SoundFileIoTest, DiscardingTakesEverythingAndWritesNothing) {
  SoundFileIo io(fd_);
  Put(io, "kept?");
  io.Discard();
  EXPECT_EQ(Put(io, std::string(SoundFileIo::kBufferSize * 2, 'x')),
            static_cast<std::int64_t>(SoundFileIo::kBufferSize * 2));
  EXPECT_TRUE(io.Flush());
  EXPECT_EQ(OnDisk(), 0u);
  EXPECT_EQ(io.error(), 0);
}

}  // namespace
}  // namespace morsemid
