#pragma once

#include <string>
#include <sys/types.h>

#include "convert/files/file_descriptor.h"

namespace morsemid {

/// A file the program keeps for itself (the history, the configuration)
/// opened, or why not.
struct RegularFileOpening {
  FileDescriptor file;
  /// Empty when `file` is open; else what stands in the way, to follow the
  /// path in a message: "is a named pipe, not a regular file", "is a
  /// folder, not a regular file", "is a device, not a regular file", or
  /// the system's words for the error ("No such file or directory").
  std::string problem;
  /// The errno of a failed open (ENOENT for a missing file), or 0.
  int error = 0;
};

/// Opens `path` with `flags` (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...;
/// O_CLOEXEC and O_NOCTTY are added) and `mode` for a file it creates,
/// only when it is a regular file, never waiting: a named pipe with no one
/// at its other end, a device or a folder is refused at once instead of
/// blocking or being read. The descriptor comes back blocking, for its
/// reads and writes.
RegularFileOpening OpenRegularFile(const std::string& path, int flags, mode_t mode = 0600);

}  // namespace morsemid
