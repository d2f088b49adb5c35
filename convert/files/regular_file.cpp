#include "convert/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace morsemid {
namespace {

// What a file that is not a regular one is, for the message; empty for a
// regular file.
std::string NotRegular(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISDIR(mode)) return "is a folder, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

}  // namespace

RegularFileOpening OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  RegularFileOpening opening;
  // O_NONBLOCK: opening a named pipe waits for its other end, and a device
  // may wait for its line; neither is wanted.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    opening.error = errno;
    // A pipe with no reader (ENXIO) or a folder opened for writing
    // (EISDIR) says what it is, not the system's riddle.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !NotRegular(status.st_mode).empty()) {
      opening.problem = NotRegular(status.st_mode);
    } else {
      opening.problem = std::strerror(opening.error);
    }
    return opening;
  }
  opening.file = FileDescriptor(fd);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    opening.error = errno;
    opening.problem = std::strerror(opening.error);
    opening.file.Close();
    return opening;
  }
  if (std::string kind = NotRegular(status.st_mode); !kind.empty()) {
    opening.error = EINVAL;
    opening.problem = std::move(kind);
    opening.file.Close();
    return opening;
  }
  const int status_flags = fcntl(fd, F_GETFL);
  if (status_flags >= 0) fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  return opening;
}

}  // namespace morsemid
