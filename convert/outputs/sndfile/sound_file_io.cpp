/*
 * Gives libsndfile a file to write that is really a descriptor or a one-way stream. The callbacks
 * find their object through the user data and forward to its methods. Write gathers one contiguous
 * run of bytes, starting at buffer_start_, and WriteOut sends it off when it is full, when the
 * position leaves its end, or on Flush. The owner must call Flush at the end, since no destructor
 * does it.
 */
#include "convert/outputs/sndfile/sound_file_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace morsemid {
namespace {

SoundFileIo& IoOf(void* user_data) { return *static_cast<SoundFileIo*>(user_data); }

sf_count_t LengthCallback(void* user_data) { return IoOf(user_data).length(); }
sf_count_t SeekCallback(sf_count_t offset, int whence, void* user_data) {
  return IoOf(user_data).Seek(offset, whence);
}
sf_count_t ReadCallback(void* bytes, sf_count_t count, void* user_data) {
  return IoOf(user_data).Read(bytes, count);
}
sf_count_t WriteCallback(const void* bytes, sf_count_t count, void* user_data) {
  return IoOf(user_data).Write(bytes, count);
}
sf_count_t TellCallback(void* user_data) { return IoOf(user_data).Tell(); }

SF_VIRTUAL_IO kCallbacks{LengthCallback, SeekCallback, ReadCallback, WriteCallback, TellCallback};

}  // namespace

SoundFileIo::SoundFileIo(int fd, ByteSink* stream) : fd_(fd), stream_(stream) {
  buffer_.reserve(kBufferSize);
}

void SoundFileIo::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

SF_VIRTUAL_IO* SoundFileIo::Callbacks() { return &kCallbacks; }

std::int64_t SoundFileIo::length() const {
  // The larger of the two, because the buffer may hold a patch near the start: with 1000000 bytes
  // on disk and 4 gathered at offset 40, the length stays 1000000.
  return std::max(on_disk_, buffer_start_ + static_cast<std::int64_t>(buffer_.size()));
}

bool SoundFileIo::Flush() {
  if (discarding_) return true;
  if (error_ != 0) return false;
  if (buffer_.empty()) return true;
  const bool written = WriteOut(buffer_.data(), buffer_.size(), buffer_start_);
  // Done after a failure too: the bytes are dropped, and error_ makes later writes return 0.
  buffer_start_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
  return written;
}

std::int64_t SoundFileIo::Write(const void* bytes, std::int64_t count) {
  if (discarding_) {
    // The position still moves, so that libsndfile sees a consistent file while it closes.
    position_ += count;
    return count;
  }
  if (error_ != 0 || count < 0) return 0;
  const std::int64_t buffer_end = buffer_start_ + static_cast<std::int64_t>(buffer_.size());
  // The buffer can describe only one run. With bytes 0 to 999 gathered and a seek to 4, they are
  // written first and a new run starts at 4.
  if (!buffer_.empty() && position_ != buffer_end && !Flush()) return 0;
  if (buffer_.empty()) buffer_start_ = position_;
  const auto size = static_cast<std::size_t>(count);
  if (buffer_.empty() && size >= kBufferSize) {
    // A large piece goes out as it is, without a copy.
    if (!WriteOut(static_cast<const char*>(bytes), size, position_)) return 0;
  } else {
    const char* from = static_cast<const char*>(bytes);
    buffer_.insert(buffer_.end(), from, from + size);
    if (buffer_.size() >= kBufferSize && !Flush()) return 0;
  }
  position_ += count;
  return count;
}

std::int64_t SoundFileIo::Read(void* bytes, std::int64_t count) {
  // Flushed first, since pread sees only what has reached the descriptor.
  if (discarding_ || stream_ != nullptr || count <= 0 || !Flush()) return 0;
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd_, static_cast<char*>(bytes) + done,
                              static_cast<std::size_t>(count - done), position_ + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      break;
    }
    if (got == 0) break;
    done += got;
  }
  position_ += done;
  return done;
}

std::int64_t SoundFileIo::Seek(std::int64_t offset, int whence) {
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target = position_ + offset;
  if (whence == SEEK_END) target = length() + offset;
  if (target < 0) return -1;
  // A stream goes one way: only where it already is.
  if (stream_ != nullptr && target != length()) return -1;
  position_ = target;
  return position_;
}

bool SoundFileIo::WriteOut(const char* bytes, std::size_t count, std::int64_t offset) {
  if (stream_ != nullptr) {
    try {
      stream_->Append(std::string_view(bytes, count));
    } catch (...) {
      failure_ = std::current_exception();
      // Marks the failure for callers that look only at error(); RethrowFailure still throws the
      // original exception.
      if (error_ == 0) error_ = EIO;
      return false;
    }
    on_disk_ = std::max(on_disk_, offset + static_cast<std::int64_t>(count));
    return true;
  }
  // pwrite may take only part of the bytes, so the loop goes on from `done`; a call interrupted by
  // a signal is repeated.
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written =
        pwrite(fd_, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing would never finish: the disk is full.
    if (written <= 0) {
      if (error_ == 0) error_ = written == 0 ? ENOSPC : errno;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  on_disk_ = std::max(on_disk_, offset + static_cast<std::int64_t>(count));
  return true;
}

}  // namespace morsemid
