#pragma once

#include <stdexcept>
#include <string>

namespace morsemid {

/// A failing file, memory or system operation. It ends the program with the
/// error stop: the fixed message (such as "File not found") on the screen,
/// followed by where it happened ("while reading NOTES.TXT").
class ErrorStop : public std::runtime_error {
 public:
  ErrorStop(std::string message, std::string where);

  /// The fixed message alone, e.g. "Disk full".
  const std::string& message() const { return message_; }
  /// Where it happened, e.g. "while writing NOTES.MID".
  const std::string& where() const { return where_; }

 private:
  std::string message_;
  std::string where_;
};

/// The error stop's message for an operating-system error number
/// ("File not found", "Path not found", "Permission denied", "Disk full",
/// "Device I/O error", "Too many files", "Bad file name", ...).
std::string MessageForErrno(int error_number);

/// An error stop for a failed system call, from its errno.
ErrorStop ErrorStopFromErrno(int error_number, std::string where);

/// "Illegal function call": a row, column, colour or length out of range.
ErrorStop IllegalFunctionCall(std::string where);

}  // namespace morsemid
