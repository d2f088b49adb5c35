#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/files/byte_sink.h"
#include "core/error_stop.h"

namespace morsemid {

/// A write to the standard output failed: the reader went away (a closed
/// pipe) or the device refused it. Not an error stop of a file: the run
/// ends with the one line "write error on standard output" and 1.
class StandardOutputFailure : public ErrorStop {
 public:
  explicit StandardOutputFailure(int error_number);
  int error_number() const { return error_number_; }

 private:
  int error_number_;
};

/// Bytes written in order, never sought back over, to an open descriptor:
/// the standard output (a pipe, a terminal, a file) or a file being
/// written from its start. Appends are gathered into pieces of kChunkSize.
/// A write interrupted by a signal is taken up again where it stopped; a
/// signal that asks the program to end ends it (ProgramEnd, 128 + n).
///
/// As a ByteSink it has nothing to patch: a writer that needs its lengths
/// in a header knows them before the first byte (the timeline is keyed
/// into a counter first), and WriteAt is "Illegal function call".
class StreamSink : public ByteSink {
 public:
  static constexpr std::size_t kChunkSize = 64 * 1024;

  /// Writes to `fd`, which stays the caller's; `shown_name` is the name
  /// for the error stops ("while writing NOTES.WAV"). With
  /// `standard_output` a failed write is a StandardOutputFailure.
  StreamSink(int fd, std::string shown_name, bool standard_output = false);
  StreamSink(const StreamSink&) = delete;
  StreamSink& operator=(const StreamSink&) = delete;

  void Append(std::string_view bytes) override;
  /// The bytes appended so far, up to 4 GiB (see written() for more).
  std::uint32_t Length() const override;
  void WriteAt(std::uint32_t offset, std::string_view bytes) override;

  /// Writes out what is gathered.
  void Flush();
  /// Every byte appended so far, gathered ones included.
  std::uint64_t written() const { return written_ + buffer_.size(); }

 private:
  void WriteOut(std::string_view bytes);
  [[noreturn]] void Fail(int error_number) const;

  int fd_;
  std::string shown_name_;
  bool standard_output_;
  std::uint64_t written_ = 0;
  std::string buffer_;
};

/// Writes all of `bytes` to `fd`, taking up a write a signal interrupted
/// (or cut short) where it stopped, and ending the program
/// (EndIfSignalled) when the signal asks for that, before each write. Returns 0, or the errno
/// of the write that failed (ENOSPC for one that took nothing).
int WriteFully(int fd, std::string_view bytes);

}  // namespace morsemid
