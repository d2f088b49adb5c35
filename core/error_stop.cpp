/*
 * Builds the exceptions that end a run, each from a fixed message and the place it arose. System
 * errors are first sorted into a small set of messages, so several errno values can read alike.
 */
#include "core/error_stop.h"

#include <cerrno>

namespace morsemid {

// The base is initialised before the members, so it copies both strings before they are moved
// from. "Disk full" and "while reading x" give "Disk full while reading x"; an empty `where` adds
// no trailing blank.
ErrorStop::ErrorStop(std::string message, std::string where)
    : std::runtime_error(where.empty() ? message : message + " " + where),
      message_(std::move(message)),
      where_(std::move(where)) {}

std::string MessageForErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
    case ELOOP:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return "Permission denied";
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case EXDEV:
      return "Path/File access error";
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return "Disk full";
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return "Bad file name";
    case ENOMEM:
      return "Out of memory";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return "Disk not ready";
    // Any value not listed above, EIO among them, ends here, so there is always a message.
    default:
      return "Device I/O error";
  }
}

ErrorStop ErrorStopFromErrno(int error_number, std::string where) {
  return ErrorStop(MessageForErrno(error_number), std::move(where));
}

ErrorStop IllegalFunctionCall(std::string where) {
  return ErrorStop("Illegal function call", std::move(where));
}

}  // namespace morsemid
