#include "convert/files/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace morsemid {

FileDescriptor::~FileDescriptor() { Close(); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int FileDescriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int FileDescriptor::Close() {
  if (fd_ < 0) return 0;
  // Linux releases the descriptor even when close reports an error, so it
  // is never retried (a retry could close a descriptor opened meanwhile),
  // and an interrupted close has still closed it.
  if (close(Release()) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace morsemid
