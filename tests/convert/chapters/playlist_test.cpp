/*
 * Compares returned strings only: the playlist's exact bytes, and the chapter and playlist names
 * derived from an output path.
 */
#include "convert/chapters/playlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace morsemid {
namespace {

TEST(PlaylistTest, ExtendedM3uOfTheFilesInOrder) {
  // 61.6 rounds to 62 while -1 stays -1; the newline in a title must become a blank, or LINES
  // would stand on a line of its own and read as a file name.
  const std::vector<PlaylistEntry> entries = {
      {"book-001.mp3", 61.6, "CHAPTER ONE"}, {"book-002.mp3", -1, "TWO\nLINES"}};
  EXPECT_EQ(M3uPlaylist(entries, ""),
            "#EXTM3U\n#EXTINF:62,CHAPTER ONE\nbook-001.mp3\n#EXTINF:-1,TWO LINES\nbook-002.mp3\n");
  // A non-empty second argument goes before every title with " - ", its control character blanked
  // too.
  EXPECT_EQ(M3uPlaylist(entries, "A\rB"),
            "#EXTM3U\n#EXTINF:62,A B - CHAPTER ONE\nbook-001.mp3\n#EXTINF:-1,A B - TWO LINES\nbook-002.mp3\n");
  EXPECT_EQ(M3uPlaylist({}, ""), "#EXTM3U\n");
}

TEST(PlaylistTest, TheNamesOfTheChaptersAndThePlaylist) {
  struct Case {
    std::string path;
    int number;
    int digits;
    std::string chapter;
    std::string playlist;
  };
  // Only a dot inside the last path component, and not leading it, starts an extension: a.b/book
  // and .hidden have none. The playlist's is upper case for .MID but lower for the mixed .Mp3.
  const std::vector<Case> cases = {
      {"book.mp3", 1, 3, "book-001.mp3", "book.m3u"},
      {"BOOK.MID", 12, 3, "BOOK-012.MID", "BOOK.M3U"},
      {"a.b/book", 7, 3, "a.b/book-007", "a.b/book.m3u"},
      {"x.tar.flac", 1234, 4, "x.tar-1234.flac", "x.tar.m3u"},
      {".hidden", 2, 3, ".hidden-002", ".hidden.m3u"},
      {"Book.Mp3", 2, 3, "Book-002.Mp3", "Book.m3u"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ChapterFileName(test.path, test.number, test.digits), test.chapter) << test.path;
    EXPECT_EQ(PlaylistName(test.path), test.playlist) << test.path;
  }
}

}  // namespace
}  // namespace morsemid
