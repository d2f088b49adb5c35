#include "convert/text/standard_input_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "convert/files/stream_sink.h"
#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {
namespace {

constexpr const char* kDefaultTemporaryDirectory = "/tmp";

// $TMPDIR where it names a folder; a TMPDIR that is missing or no folder
// is passed over for /tmp, as other programs do.
std::string TemporaryDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  struct stat status {};
  if (tmpdir != nullptr && *tmpdir == '/' && stat(tmpdir, &status) == 0 && S_ISDIR(status.st_mode)) {
    return tmpdir;
  }
  return kDefaultTemporaryDirectory;
}

int OpenUnnamedIn(const std::string& directory) {
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without O_TMPFILE: a named file, unlinked at once.
    std::string path = directory + "/.morsemid-text.XXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) unlink(path.c_str());
  }
  return fd;
}

FileDescriptor UnnamedFile(const std::string& where) {
  const std::string directory = TemporaryDirectory();
  const int fd = OpenUnnamedIn(directory);
  // The folder the copy could not be made in is named: the error is not
  // the text's.
  if (fd < 0) throw ErrorStopFromErrno(errno, where + " (its copy in " + directory + ")");
  return FileDescriptor(fd);
}

}  // namespace

FileDescriptor CopyToUnnamedFile(int fd, std::uint64_t max_bytes, const std::string& name) {
  const std::string where = "while reading " + name;
  FileDescriptor copy = UnnamedFile(where);
  std::vector<char> buffer(64 * 1024);
  std::uint64_t copied = 0;
  while (copied <= max_bytes) {
    const std::uint64_t room = max_bytes + 1 - copied;
    const ssize_t count = read(fd, buffer.data(), std::min<std::uint64_t>(buffer.size(), room));
    if (count < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (count < 0) throw ErrorStopFromErrno(errno, where);
    if (count == 0) break;
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
    if (const int error = WriteFully(copy.get(), piece); error != 0) {
      throw ErrorStopFromErrno(error, where + " (copying it to " + TemporaryDirectory() + ")");
    }
    copied += piece.size();
  }
  if (lseek(copy.get(), 0, SEEK_SET) != 0) throw ErrorStopFromErrno(errno, where);
  return copy;
}

}  // namespace morsemid
