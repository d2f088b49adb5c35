#pragma once

#include <array>
#include <streambuf>

namespace morsemid {

/// A stream buffer that writes to a file descriptor (the standard output)
/// and takes a write up again where it stopped when a signal interrupts
/// it: a resize of the terminal (SIGWINCH) while a slow reader keeps the
/// pipe full is no write error. A signal that asks the program to end
/// makes the write fail instead, and the program then ends as that signal
/// says (128 + n). A failed write leaves its errno for the one who reports
/// it.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool WriteOut(const char* bytes, std::size_t count);
  bool FlushBuffer();

  int fd_;
  // Left unset: only the bytes put into it are ever read, and a buffer
  // cleared at start would cost the pages of all of it.
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace morsemid
