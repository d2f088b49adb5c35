#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/files/file_descriptor.h"

namespace morsemid {

/// The text as it is keyed: only characters of the Morse table and
/// blanks, never two blanks in a row. It may begin and end with one blank.
using PreparedText = std::string;

/// The sizes a text file may have, in bytes.
inline constexpr std::size_t kMinTextBytes = 1;
inline constexpr std::size_t kMaxTextBytes = 32767;

/// A to z become capitals; every line end (carriage return or
/// line feed) and every tab becomes a blank; every other byte without a
/// Morse code is dropped without a trace ("!", accented letters, NUL); then
/// each run of blanks becomes one blank.
PreparedText PrepareText(std::string_view raw);

/// The whole text file at `path` (found already, as ResolveName finds it,
/// the letter case of its name ignored), byte for byte; `name` is the name
/// the error stops give. The error stops: "File not found" (or "Path not
/// found" when its directory is missing too), "Path/File access error" for
/// a directory or anything but a regular file, "Permission denied", and
/// "Illegal function call" for an empty file or one of more than
/// kMaxTextBytes. Never waits: a pipe of that name is refused at once.
std::string ReadTextFileAt(const std::string& path, const std::string& name);

/// The whole text on the open descriptor `fd` (the standard input, a pipe
/// or a terminal as well as a file), read to its end, with the same size
/// rule; `name` is the name the error stops give.
std::string ReadTextFrom(int fd, const std::string& name);

/// The size rule of a text read whole: "Illegal function call" (with a
/// word about --long for one too long) unless it holds kMinTextBytes to
/// kMaxTextBytes.
void CheckTextSize(std::size_t size, const std::string& name);

/// The text file at `path` opened for reading, with the same error stops
/// for a missing file, a directory, a pipe or a file that may not be read;
/// its size is not checked.
FileDescriptor OpenTextFileAt(const std::string& path, const std::string& name);

}  // namespace morsemid
