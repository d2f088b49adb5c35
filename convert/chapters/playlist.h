#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace morsemid {

/// One file a playlist lists: its name beside the playlist, its length in
/// seconds (negative when not known) and its title.
struct PlaylistEntry {
  std::string file;
  double seconds = -1;
  std::string title;
};

/// An extended M3U playlist of `entries`, in order: "#EXTM3U", then for
/// each file "#EXTINF:" its whole seconds (-1 when not known) and its
/// title ("ARTIST - TITLE" with an artist), and its name on a line of its
/// own. A line end in a title or the artist becomes a blank.
std::string M3uPlaylist(std::span<const PlaylistEntry> entries, const std::string& artist);

/// The name of chapter `number` of a book written as `path`: its file's
/// own name with "-" and the number, `digits` digits at least, before the
/// extension: "book.mp3" gives "book-001.mp3", "lessons/b" "lessons/b-001".
std::string ChapterFileName(const std::string& path, int number, int digits);

/// The playlist beside the chapters of `path`: its extension replaced by
/// "m3u", in capitals when the extension has no small letter ("BOOK.MP3"
/// gives "BOOK.M3U").
std::string PlaylistName(const std::string& path);

}  // namespace morsemid
