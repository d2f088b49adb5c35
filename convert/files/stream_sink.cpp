#include "convert/files/stream_sink.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/interrupt.h"

namespace morsemid {

StandardOutputFailure::StandardOutputFailure(int error_number)
    : ErrorStop(std::string("write error on standard output: ") + std::strerror(error_number), ""),
      error_number_(error_number) {}

int WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A signal that came while part of a write was taken cuts it short
    // without EINTR: it is looked at before every write. Not SIGPIPE: a
    // reader that went away mid-write is the write error the next write
    // returns (EPIPE).
    if (PendingSignal() != SIGPIPE) EndIfSignalled();
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      // A resize (or any signal that does not end the program) is no
      // failure: the write goes on where it stopped.
      if (PendingSignal() != SIGPIPE) EndIfSignalled();
      continue;
    }
    // A write that takes nothing would never finish: the disk is full.
    if (count <= 0) return count == 0 ? ENOSPC : errno;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

StreamSink::StreamSink(int fd, std::string shown_name, bool standard_output)
    : fd_(fd), shown_name_(std::move(shown_name)), standard_output_(standard_output) {
  buffer_.reserve(kChunkSize);
}

void StreamSink::Append(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kChunkSize) Flush();
  if (bytes.size() >= kChunkSize) {
    // A large piece goes out as it is, without a copy.
    WriteOut(bytes);
    return;
  }
  buffer_.append(bytes);
}

std::uint32_t StreamSink::Length() const { return static_cast<std::uint32_t>(written()); }

void StreamSink::WriteAt(std::uint32_t, std::string_view) {
  throw IllegalFunctionCall("while writing " + shown_name_ + " (a stream cannot be written back)");
}

void StreamSink::Flush() {
  if (buffer_.empty()) return;
  WriteOut(buffer_);
  buffer_.clear();
}

void StreamSink::WriteOut(std::string_view bytes) {
  EndIfSignalled();
  if (const int error = WriteFully(fd_, bytes); error != 0) Fail(error);
  written_ += bytes.size();
}

void StreamSink::Fail(int error_number) const {
  if (standard_output_) throw StandardOutputFailure(error_number);
  throw ErrorStopFromErrno(error_number, "while writing " + shown_name_);
}

}  // namespace morsemid
