/*
 * Checks how a name asked for becomes the name of a file on the disk, and how output names and
 * error messages are derived from paths. The lookup tests first lay out real files in a temporary
 * folder, then compare the resolved path as a string, so separators and dots count too. They
 * create names that differ only in case side by side, which needs a file system that tells case
 * apart. The tests of output, parent and base names work on strings alone.
 */
#include "convert/files/file_names.h"

#include <gtest/gtest.h>

#include <tuple>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

// Relative names are looked up in the working directory, so these tests need the fixture to make
// dir() that directory.
class ResolveNameTest : public testing::TempDirTest {};

TEST_F(ResolveNameTest, MatchesOnlyTheFilesOwnNameInAnyCase) {
  std::filesystem::create_directories(dir() / "Letters" / "old");
  WriteFile("Letters/old/notes.txt", "x");
  WriteFile("notes.mid", "x");
  // Only the last part of a path may change. What stands before it comes back character for
  // character, doubled slashes and `..` included, and a path that ends in a slash has no last part
  // to match.
  const std::pair<std::string, std::string> cases[] = {
      {"NOTES.MID", "notes.mid"},
      {"notes.mid", "notes.mid"},
      {"Letters/old/NOTES.TXT", "Letters/old/notes.txt"},
      {"./Letters//old/Notes.Txt", "./Letters//old/notes.txt"},
      {"Letters/old/../old/NOTES.TXT", "Letters/old/../old/notes.txt"},
      // Folders are taken as written, never matched in another case.
      {"LETTERS/OLD/NOTES.TXT", "LETTERS/OLD/NOTES.TXT"},
      {"letters/old/NOTES.TXT", "letters/old/NOTES.TXT"},
      {"Letters/NEW.MID", "Letters/NEW.MID"},  // missing file: as given
      {"NONE/NOTES.TXT", "NONE/NOTES.TXT"},    // missing directory: as given
      {"Letters/", "Letters/"},
      {"LETTERS/", "LETTERS/"},
      {"Letters/old/..", "Letters/old/.."},
      {"", ""},
  };
  for (const auto& [asked, resolved] : cases) {
    EXPECT_EQ(ResolveName(asked), resolved) << asked;
  }
}

// Two folders whose names differ only in case: each name stays in the
// folder it names, whichever holds a matching file.
TEST_F(ResolveNameTest, SiblingFoldersInOtherCasesAreNeverEntered) {
  std::filesystem::create_directory(dir() / "sub");
  std::filesystem::create_directory(dir() / "SUB");
  std::filesystem::create_directory(dir() / "my dir.1");
  WriteFile("sub/p.txt", "x");
  WriteFile("SUB/P.TXT", "x");
  WriteFile("SUB/P.MID", "x");
  WriteFile("my dir.1/p.txt", "x");
  EXPECT_EQ(ResolveName("sub/P.TXT"), "sub/p.txt");
  EXPECT_EQ(ResolveName("SUB/P.TXT"), "SUB/P.TXT");
  // SUB holds a P.MID, but the name asks for sub, so it comes back as given.
  EXPECT_EQ(ResolveName("sub/P.MID"), "sub/P.MID");
  EXPECT_EQ(ResolveName("Sub/P.TXT"), "Sub/P.TXT");
  EXPECT_EQ(ResolveName("my dir.1/P.TXT", "my dir.1/p.TXT"), "my dir.1/p.txt");
}

// Names resolved together, in one folder or in several, resolve as each
// does alone.
TEST_F(ResolveNameTest, NamesResolvedTogetherResolveAsEachAlone) {
  std::filesystem::create_directory(dir() / "sub");
  WriteFile("notes.txt", "x");
  WriteFile("Notes.Mid", "x");
  WriteFile("NOTES.MID", "x");
  WriteFile("sub/p.txt", "x");
  // NOTES.MID is asked for twice with different typed spellings and must give two different
  // answers, so a result may not be shared between entries by path alone.
  const std::vector<NameToResolve> names = {
      {"NOTES.MID", ""},        {"NOTES.TXT", "notes"},  {"sub/P.TXT", ""},
      {"NOTES.MID", "Notes.Mid"}, {"NEW.MID", ""},        {"sub/", ""},
      {"", ""},                 {"sub/NONE", ""},
  };
  std::vector<std::string> alone;
  for (const NameToResolve& name : names) alone.push_back(ResolveName(name.path, name.as_typed));
  EXPECT_EQ(ResolveNames(names), alone);
  EXPECT_EQ(alone[0], "NOTES.MID");
  EXPECT_EQ(alone[1], "notes.txt");
  EXPECT_EQ(alone[3], "Notes.Mid");
}

TEST_F(ResolveNameTest, WorksOnAbsolutePaths) {
  std::filesystem::create_directory(dir() / "Sub");
  WriteFile("Sub/song.txt", "x");
  EXPECT_EQ(ResolveName(dir().string() + "/Sub/SONG.TXT"), dir().string() + "/Sub/song.txt");
  EXPECT_EQ(ResolveName(dir().string() + "/SUB/SONG.TXT"), dir().string() + "/SUB/SONG.TXT");
  EXPECT_EQ(ResolveName("/"), "/");
}

TEST_F(ResolveNameTest, PrefersExactThenFirstSorted) {
  WriteFile("nOTES.TXT", "x");
  WriteFile("Notes.txt", "x");
  EXPECT_EQ(ResolveName("NOTES.TXT"), "Notes.txt");  // 'N' sorts before 'n'
  WriteFile("NOTES.TXT", "x");
  EXPECT_EQ(ResolveName("NOTES.TXT"), "NOTES.TXT");
  EXPECT_EQ(ResolveName("nOTES.TXT"), "nOTES.TXT");
}

TEST_F(ResolveNameTest, LeavesNonAsciiLettersAlone) {
  WriteFile("\xC3\xA0.txt", "x");  // "à.txt" in UTF-8
  // The extension alone would match in another case, so the result rests on the first letter: its
  // bytes C3 80 and C3 A0 are not ASCII and are not folded.
  EXPECT_EQ(ResolveName("\xC3\x80.TXT"), "\xC3\x80.TXT");
}

// A file spelt exactly as typed wins over its case variants; then the name
// spelt exactly as upper-cased; then the first variant in sorted order.
TEST_F(ResolveNameTest, TheNameAsTypedWinsOverItsCaseVariants) {
  WriteFile("Notes.txt", "capital");
  WriteFile("notes.txt", "lower");
  EXPECT_EQ(ResolveName("NOTES.TXT", "notes.txt"), "notes.txt");
  EXPECT_EQ(ResolveName("NOTES.TXT", "Notes.txt"), "Notes.txt");
  EXPECT_EQ(ResolveName("NOTES.TXT", "nOTES.TXT"), "Notes.txt");  // no such spelling
  EXPECT_EQ(ResolveName("NOTES.TXT"), "Notes.txt");
  // Written only now, so that the calls above see no file with the upper-cased spelling and have
  // to fall back on sorted order.
  WriteFile("NOTES.TXT", "upper");
  EXPECT_EQ(ResolveName("NOTES.TXT", "nOTES.TXT"), "NOTES.TXT");
  EXPECT_EQ(ResolveName("NOTES.TXT", "notes.txt"), "notes.txt");
  EXPECT_EQ(ResolveName("NOTES.TXT", "other.txt"), "NOTES.TXT");  // not the same name
}

// The cut is at the first point of the last part of the path: A.B.TXT becomes A.MID, while the
// points in /tmp/t.1/x.y stay. A name that starts with its point keeps nothing before the new
// extension.
TEST(OutputNameForTest, TheFilesOwnNameUpToItsFirstPoint) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"NOTES.TXT", "MID", "NOTES.MID"},
      {"A.B.TXT", "MID", "A.MID"},
      {"notes.v2.txt", "MID", "notes.MID"},
      {"Mixed.Txt", "WAV", "Mixed.WAV"},
      {"DIR.1\\NOTES.TXT", "MID", "DIR.MID"},  // one name: '\\' is no folder here
      {"my.dir/PARIS.TXT", "MID", "my.dir/PARIS.MID"},
      {"./PARIS.TXT", "MID", "./PARIS.MID"},
      {"../w/PARIS.TXT", "MP3", "../w/PARIS.MP3"},
      {"/tmp/t.1/x.y/NOTES.TXT", "MID", "/tmp/t.1/x.y/NOTES.MID"},
      {"NOTES", "MID", "NOTES.MID"},
      {".TXT", "MID", ".MID"},
  };
  for (const auto& [input, extension, output] : cases) {
    EXPECT_EQ(OutputNameFor(input, extension), output) << input;
  }
}

// A bare name has the parent `.`, and a name directly under the root has `/`, so the parent is
// never an empty string here.
TEST(FileNamesTest, ParentAndBaseName) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"NOTES.MID", ".", "NOTES.MID"},
      {"a/b/NOTES.MID", "a/b", "NOTES.MID"},
      {"/NOTES.MID", "/", "NOTES.MID"},
      {"/tmp/x", "/tmp", "x"},
  };
  for (const auto& [path, parent, base] : cases) {
    EXPECT_EQ(ParentDirectory(path), parent) << path;
    EXPECT_EQ(BaseName(path), base) << path;
  }
}

// ENOENT alone does not say what is missing. The same error gives "File not found" for sub, which
// exists, and "Path not found" for none, which does not. EACCES keeps its own message even when
// the folder is missing.
TEST_F(ResolveNameTest, PathErrorStopTellsAMissingDirectoryFromAMissingFile) {
  std::filesystem::create_directory(dir() / "sub");
  EXPECT_EQ(PathErrorStop(ENOENT, "NOTES.TXT", "w").message(), "File not found");
  EXPECT_EQ(PathErrorStop(ENOENT, "sub/NOTES.TXT", "w").message(), "File not found");
  EXPECT_EQ(PathErrorStop(ENOENT, "none/NOTES.TXT", "w").message(), "Path not found");
  EXPECT_EQ(PathErrorStop(EACCES, "none/NOTES.TXT", "w").message(), "Permission denied");
  EXPECT_EQ(PathErrorStop(ENOENT, "NOTES.TXT", "while reading NOTES.TXT").where(),
            "while reading NOTES.TXT");
}

}  // namespace
}  // namespace morsemid
