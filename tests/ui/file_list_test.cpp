/*
 * Builds real directories and checks which names BuildFileList picks, in what order, and how it
 * keeps the name to show apart from the name to open. An entry's first string is in code page 437
 * with a blank after it; the second holds the bytes of the real name, and the tests open files by
 * it. A directory that cannot be listed ends in an ErrorStop, which ListingStop turns into a value
 * to check.
 */
#include "ui/file_list.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "core/error_stop.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

namespace fs = std::filesystem;
using FileListTest = testing::TempDirTest;

std::vector<std::string> RealNames(const FileList& list) {
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(entry.name);
  return names;
}

TEST(HasTxtExtensionTest, LooksAtThePartAfterTheLastPointInAnyCase) {
  // The point must be there and the part after it must match whole, so "txt", "notes.txt." and a
  // blank after the point fail. ".txt" passes, though std::filesystem::path::extension would give
  // it no extension.
  const struct {
    const char* name;
    bool txt;
  } cases[] = {
      {"NOTES.TXT", true},  {"notes.txt", true},   {"Notes.TxT", true},
      {"notes.v2.txt", true}, {".txt", true},      {"a.b.c.TXT", true},
      {"txt", false},       {"notestxt", false},   {"notes.txt.bak", false},
      {"notes.txt.", false}, {"notes.tx", false},  {"notes.text", false},
      {"notes. txt", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasTxtExtension(c.name), c.txt) << c.name;
}

TEST_F(FileListTest, ListsTxtFilesOfAnyCaseSortedWithTheirBlank) {
  for (const char* name : {"b.TXT", "A.txt", "c.TxT", "notes.v2.txt", ".txt", "readme.md",
                           "txt", "x.txt.bak", "zz.tx", "NOTES.DOC"}) {
    WriteFile(name, "text");
  }
  fs::create_directory(dir() / "folder.TXT");
  const FileList list = BuildFileList();
  // Byte order of the names: the point, then capitals, then small letters.
  const FileList expected = {
      {".txt ", ".txt"},   {"A.txt ", "A.txt"},
      {"b.TXT ", "b.TXT"}, {"c.TxT ", "c.TxT"},
      {"notes.v2.txt ", "notes.v2.txt"},
  };
  EXPECT_EQ(list, expected);
}

TEST_F(FileListTest, ListsLinksToRegularFilesOnly) {
  WriteFile("target.dat", "text");
  fs::create_directory(dir() / "sub");
  // Links are followed to find the file type, but it is the link's own name that needs the
  // extension. A link to nothing, to a directory or to itself is left out without stopping the
  // listing.
  fs::create_symlink("target.dat", dir() / "link.txt");
  fs::create_symlink("missing.txt", dir() / "dangling.txt");
  fs::create_symlink("sub", dir() / "folder.txt");
  fs::create_symlink("loop.txt", dir() / "loop.txt");
  EXPECT_EQ(RealNames(BuildFileList()), std::vector<std::string>{"link.txt"});
}

TEST_F(FileListTest, NamesCodePage437CannotShowKeepTheirRealName) {
  const std::string latin1 = "caf\xE9.txt";  // not UTF-8
  const std::string japanese = "日本.txt";   // UTF-8 outside code page 437
  const std::string italian = "città.txt";   // à is in code page 437
  WriteFile(latin1, "latin-1");
  WriteFile(japanese, "japanese");
  WriteFile(italian, "italian");
  const FileList list = BuildFileList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (FileEntry{"caf?.txt ", latin1}));
  EXPECT_EQ(list[1], (FileEntry{Cp437FromUtf8("città.txt "), italian}));
  // The order is that of the real bytes: this name starts with a byte above the ASCII letters. By
  // the shown name it would come first, since ? sorts before c. Each character gives one ?, not
  // each of its three bytes.
  EXPECT_EQ(list[2], (FileEntry{"??.txt ", japanese}));
  // The real name opens the file it stands for.
  EXPECT_EQ(ReadFile(list[0].name), "latin-1");
  EXPECT_EQ(ReadFile(list[2].name), "japanese");
}

TEST_F(FileListTest, ControlCharactersInNamesShowAsThePcGlyphs) {
  // The literal is in two parts because a hex escape takes in the hex digits that follow, and B is
  // one. ESC ] 2 ; up to BEL is the sequence that sets a terminal's title.
  const std::string escape = "A\x1b]2;T\x07" "B.txt";
  const std::string tab = "\x01\tx\x7f.txt";
  WriteFile(escape, "escape");
  WriteFile(tab, "tab");
  const FileList list = BuildFileList();
  ASSERT_EQ(list.size(), 2u);
  // The control bytes stay in the shown name as they are; the step from code page 437 to UTF-8
  // makes them glyphs, 0x01 to ☺ and 0x7F to ⌂.
  EXPECT_EQ(list[0], (FileEntry{tab + " ", tab}));
  EXPECT_EQ(Utf8FromCp437(list[0].shown), "☺○x⌂.txt ");
  EXPECT_EQ(list[1], (FileEntry{escape + " ", escape}));
  EXPECT_EQ(Utf8FromCp437(list[1].shown), "A←]2;T•B.txt ");
  EXPECT_EQ(ReadFile(list[1].name), "escape");
}

TEST_F(FileListTest, WritesNothingAndLeavesAFileNamedFileTxtAlone) {
  WriteFile("fileTXT", "the user's own file");
  WriteFile("NOTES.TXT", "text");
  EXPECT_EQ(RealNames(BuildFileList()), std::vector<std::string>{"NOTES.TXT"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES.TXT", "fileTXT"}));
  EXPECT_EQ(ReadFile("fileTXT"), "the user's own file");
}

TEST_F(FileListTest, EmptyDirectoryGivesNoEntry) { EXPECT_TRUE(BuildFileList().empty()); }

TEST_F(FileListTest, ListsTheDirectoryItIsGiven) {
  fs::create_directory(dir() / "other");
  WriteFile("other/THERE.TXT", "text");
  WriteFile("HERE.TXT", "text");
  EXPECT_EQ(RealNames(BuildFileList("other")), std::vector<std::string>{"THERE.TXT"});
  EXPECT_EQ(RealNames(BuildFileList()), std::vector<std::string>{"HERE.TXT"});
}

// The error stop a listing of `directory` ends in, or nothing.
std::optional<ErrorStop> ListingStop(const fs::path& directory) {
  try {
    BuildFileList(directory);
  } catch (const ErrorStop& stop) {
    return stop;
  }
  return std::nullopt;
}

TEST_F(FileListTest, DirectoryThatCannotBeListedIsAnErrorStop) {
  WriteFile("NOTES.TXT", "text");
  const auto missing = ListingStop("missing");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->message(), "File not found");
  EXPECT_EQ(missing->where(), "while listing missing");
  const auto not_a_directory = ListingStop("NOTES.TXT");
  ASSERT_TRUE(not_a_directory.has_value());
  EXPECT_EQ(not_a_directory->message(), "Path not found");
}

TEST_F(FileListTest, UnreadableCurrentDirectoryIsAnErrorStop) {
  // Permission bits do not hold root back, so the body runs as an ordinary user.
  AsOrdinaryUser([&] {
    fs::create_directory(dir() / "locked");
    fs::current_path(dir() / "locked");
    // Without owner_read the directory can be entered but not listed.
    fs::permissions(".", fs::perms::owner_write | fs::perms::owner_exec);
    const auto stop = ListingStop(".");
    // Restored before the checks, since a failing ASSERT_TRUE leaves the lambda and would skip it.
    fs::permissions(".", fs::perms::owner_all);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->message(), "Permission denied");
    EXPECT_EQ(stop->where(), "while listing the current directory");
  });
}

}  // namespace
}  // namespace morsemid
