#include "convert/files/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

using RegularFileTest = testing::TempDirTest;

// Each kind of file opened for reading and for appending: only a regular
// file is opened, the rest refused at once (a named pipe with nobody at
// its other end would block either open).
TEST_F(RegularFileTest, OnlyARegularFileIsOpened) {
  WriteFile("plain.txt", "words\n");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::filesystem::create_directory("folder");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink("plain.txt", "link.txt");
  const struct {
    const char* path;
    const char* problem;  // empty: opened
  } cases[] = {
      {"plain.txt", ""},
      {"link.txt", ""},
      {"pipe", "is a named pipe, not a regular file"},
      {"folder", "is a folder, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {"socket", "is a socket, not a regular file"},
      {"missing/file", "No such file or directory"},
  };
  for (const int flags : {O_RDONLY, O_RDWR | O_APPEND | O_CREAT}) {
    for (const auto& c : cases) {
      const RegularFileOpening opening = OpenRegularFile(c.path, flags);
      EXPECT_EQ(opening.problem, c.problem) << c.path << " " << flags;
      EXPECT_EQ(opening.file.valid(), std::string(c.problem).empty()) << c.path;
      if (!opening.file.valid()) continue;
      // The descriptor reads and writes blocking again.
      EXPECT_EQ(fcntl(opening.file.get(), F_GETFL) & O_NONBLOCK, 0) << c.path;
      char first = 0;
      EXPECT_EQ(pread(opening.file.get(), &first, 1, 0), 1) << c.path;
      EXPECT_EQ(first, 'w');
    }
  }
  close(listener);
  EXPECT_EQ(OpenRegularFile("missing/file", O_RDONLY).error, ENOENT);
}

TEST_F(RegularFileTest, CreatesAMissingFileWithItsMode) {
  const RegularFileOpening opening = OpenRegularFile("new.tsv", O_WRONLY | O_CREAT, 0640);
  ASSERT_TRUE(opening.file.valid()) << opening.problem;
  struct stat status {};
  ASSERT_EQ(stat("new.tsv", &status), 0);
  EXPECT_EQ(status.st_mode & 0777 & ~0022u, 0640u & ~0022u);
  EXPECT_TRUE(S_ISREG(status.st_mode));
}

}  // namespace
}  // namespace morsemid
