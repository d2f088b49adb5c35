#pragma once

#include <cstdint>
#include <string>

#include "convert/files/file_descriptor.h"

namespace morsemid {

/// The name the error stops give the standard input as a text.
inline constexpr const char* kStandardInputName = "standard input";

/// The text on `fd` (the standard input: a pipe, a terminal, a file) copied
/// into an unnamed temporary file, which is returned open at its start: a
/// long text is read more than once (its encoding is found first), and a
/// pipe can be read only once. The copy stops one byte past `max_bytes`,
/// enough for the reader to refuse a text too long. The file has no name
/// at any moment (O_TMPFILE, or one unlinked at once where the file system
/// has no O_TMPFILE), so nothing is left behind however the program ends.
/// It lies in $TMPDIR, or /tmp.
FileDescriptor CopyToUnnamedFile(int fd, std::uint64_t max_bytes, const std::string& name);

}  // namespace morsemid
