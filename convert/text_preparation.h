#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morsemid {

/// MorseAlphabet: the 44 characters that the keyed text can hold (the blank
/// is the silence between words), then the two line-end characters,
/// carriage return and line feed, which become blanks.
constexpr std::string_view MorseAlphabet() {
  return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-= ?,.'/\r\n";
}

/// PreparedText: the text as it is keyed: only characters of
/// MorseAlphabet up to the '/', upper case, never two blanks in a row. It
/// may begin and end with one blank.
using PreparedText = std::string;

/// The sizes a text file may have, in bytes.
inline constexpr std::size_t kMinTextBytes = 1;
inline constexpr std::size_t kMaxTextBytes = 32767;

/// PrepareText: a to z become capitals; every line end (carriage return or
/// line feed) becomes a blank; every other byte outside the alphabet is
/// dropped without a trace (tabs, "!", accented letters, NUL); then each
/// run of blanks becomes one blank.
PreparedText PrepareText(std::string_view raw);

/// The whole text file `name`, byte for byte, looked up with the letter
/// case of its name ignored. The error stops: "File not found" (or "Path
/// not found" when its directory is missing too), "Path/File access error"
/// for a directory or anything but a regular file, "Permission denied",
/// and "Illegal function call" for an empty file or one of more than 32767
/// bytes. Never waits: a pipe of that name is refused at once.
std::string ReadTextFile(const std::string& name);

}  // namespace morsemid
