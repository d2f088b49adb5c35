/*
 * Builds the text of an extended M3U playlist and derives the names of the chapter files and the
 * playlist from the book's path, both by way of the place ExtensionAt finds.
 */
#include "convert/chapters/playlist.h"

#include <algorithm>
#include <cmath>

#include "convert/files/file_names.h"

namespace morsemid {
namespace {

std::string OnOneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

// Where the extension of the file's own name starts (its last point,
// unless that starts the name), or the name's end.
std::size_t ExtensionAt(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t point = path.find_last_of('.');
  // A point before `base` belongs to a folder: "a.b/book" has its point at 1 and `base` at 4, so
  // the result is 8, the name's end.
  return point == std::string::npos || point <= base ? path.size() : point;
}

}  // namespace

std::string M3uPlaylist(std::span<const PlaylistEntry> entries, const std::string& artist) {
  std::string text = "#EXTM3U\n";
  for (const PlaylistEntry& entry : entries) {
    // Tested before rounding, since -0.3 would round to 0 and pass for a known length.
    const long long seconds = entry.seconds < 0 ? -1 : std::llround(entry.seconds);
    const std::string title = artist.empty() ? entry.title : artist + " - " + entry.title;
    // A line end left in the title would break the entry in two.
    text += "#EXTINF:" + std::to_string(seconds) + "," + OnOneLine(title) + "\n";
    text += entry.file + "\n";
  }
  return text;
}

std::string ChapterFileName(const std::string& path, int number, int digits) {
  std::string numeral = std::to_string(number);
  // Without this test the unsigned subtraction would wrap for 1234 at 3 digits; 7 gets two zeros.
  if (numeral.size() < static_cast<std::size_t>(digits)) {
    numeral.insert(0, static_cast<std::size_t>(digits) - numeral.size(), '0');
  }
  std::string name = path;
  name.insert(ExtensionAt(path), "-" + numeral);
  return name;
}

std::string PlaylistName(const std::string& path) {
  const std::size_t at = ExtensionAt(path);
  const std::string extension = path.substr(at);
  const bool small = std::any_of(extension.begin(), extension.end(),
                                 [](char c) { return c >= 'a' && c <= 'z'; });
  // With no extension `small` is false, so the empty case is asked for separately.
  return WithExtension(path, small || extension.empty() ? "m3u" : "M3U");
}

}  // namespace morsemid
