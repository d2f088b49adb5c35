#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/files/file_descriptor.h"

namespace morsemid {

/// The most a text read with --long may hold: 1 GiB.
inline constexpr std::uint64_t kMaxLongTextBytes = std::uint64_t{1} << 30;

/// A text file read piece by piece in one buffer of its own, so that a
/// text of any length is read in the same memory.
class TextStream {
 public:
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  /// Reads the open regular file `file`; `name` is the text's name for the
  /// error stops. "Illegal function call" when it is empty or longer than
  /// `max_bytes`, at once from its size, or while it is read if it grows.
  TextStream(FileDescriptor file, std::string name, std::uint64_t max_bytes = kMaxLongTextBytes);

  /// The next piece of the text, at most kPieceBytes; empty at the end.
  /// The view holds until the next call.
  std::string_view Next();
  /// Back to the start (or to the byte `to`), for another reading of the
  /// same text.
  void Rewind(std::uint64_t to = 0);

  /// The text's size when it was opened.
  std::uint64_t size() const { return size_; }
  /// The bytes read so far since the start.
  std::uint64_t done() const { return done_; }
  /// The room the stream reads into, in bytes.
  std::size_t buffer_bytes() const { return buffer_.capacity(); }

 private:
  [[noreturn]] void SizeStop() const;

  FileDescriptor file_;
  std::string name_;
  std::uint64_t max_bytes_;
  std::uint64_t size_ = 0;
  std::uint64_t done_ = 0;
  std::string buffer_;
};

}  // namespace morsemid
