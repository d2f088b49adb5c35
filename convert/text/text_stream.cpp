#include "convert/text/text_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {

TextStream::TextStream(FileDescriptor file, std::string name, std::uint64_t max_bytes)
    : file_(std::move(file)), name_(std::move(name)), max_bytes_(max_bytes) {
  struct stat info {};
  if (fstat(file_.get(), &info) != 0) throw ErrorStopFromErrno(errno, "while reading " + name_);
  size_ = static_cast<std::uint64_t>(info.st_size);
  if (size_ < 1 || size_ > max_bytes_) SizeStop();
  buffer_.resize(kPieceBytes);
}

void TextStream::SizeStop() const {
  throw IllegalFunctionCall("while reading " + name_ + " (a text holds 1 to " + std::to_string(max_bytes_) +
                            " bytes)");
}

std::string_view TextStream::Next() {
  // A long text takes a while: Ctrl+C or a signal ends it between pieces,
  // also in the passes that write nothing.
  EndIfSignalled();
  for (;;) {
    const ssize_t count = read(file_.get(), buffer_.data(), buffer_.size());
    if (count < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (count < 0) throw ErrorStopFromErrno(errno, "while reading " + name_);
    done_ += static_cast<std::uint64_t>(count);
    // A text that grew past the limit, or emptied, since it was opened.
    if (done_ > max_bytes_ || (count == 0 && done_ == 0)) SizeStop();
    return std::string_view(buffer_.data(), static_cast<std::size_t>(count));
  }
}

void TextStream::Rewind(std::uint64_t to) {
  if (lseek(file_.get(), static_cast<off_t>(to), SEEK_SET) != static_cast<off_t>(to)) {
    throw ErrorStopFromErrno(errno, "while reading " + name_);
  }
  done_ = to;
}

}  // namespace morsemid
