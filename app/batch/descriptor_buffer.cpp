#include "app/batch/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/interrupt.h"

namespace morsemid {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() { FlushBuffer(); }

bool DescriptorBuffer::WriteOut(const char* bytes, std::size_t count) {
  while (count > 0) {
    // A signal that came while part of a write was taken cuts it short
    // without EINTR: it is looked at before every write. Not SIGPIPE: a
    // reader that went away mid-write is the write error the next write
    // returns (EPIPE).
    if (PendingSignal() != 0 && PendingSignal() != SIGPIPE) {
      errno = EINTR;
      return false;
    }
    const ssize_t written = write(fd_, bytes, count);
    if (written < 0 && errno == EINTR) {
      if (PendingSignal() != 0) return false;  // errno stays EINTR
      continue;
    }
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DescriptorBuffer::FlushBuffer() {
  const auto count = static_cast<std::size_t>(pptr() - pbase());
  const bool written = WriteOut(pbase(), count);
  // Bytes that could not be written are dropped: the stream is failed
  // from now on, and the failure is reported once.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type character) {
  if (!FlushBuffer()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
  }
  if (!FlushBuffer()) return 0;
  if (size >= buffer_.size()) return WriteOut(bytes, size) ? count : 0;
  std::memcpy(pptr(), bytes, size);
  pbump(static_cast<int>(size));
  return count;
}

int DescriptorBuffer::sync() { return FlushBuffer() ? 0 : -1; }

}  // namespace morsemid
