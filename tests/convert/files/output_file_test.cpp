#include "convert/files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/error_stop.h"
#include "core/last_resort.h"
#include "support/cannot_run.h"
#include "support/temp_dir.h"
#include "support/stop_from.h"

namespace morsemid {
namespace {

using testing::StopFrom;

class OutputFileTest : public testing::TempDirTest {
 protected:
  static mode_t ModeOf(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
    return info.st_mode & 07777;
  }
  // The bytes on the disk so far, whether the file has a name or not.
  static off_t SizeOnDisk(const OutputFile& file) {
    struct stat info {};
    EXPECT_EQ(fstat(file.descriptor(), &info), 0);
    return info.st_size;
  }
  // Whether the file system here offers files with no name.
  static bool UnnamedFilesOffered() {
    const int fd = open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
};

constexpr TemporaryFile kBothKinds[] = {TemporaryFile::kUnnamedWhereOffered,
                                        TemporaryFile::kNamed};

const char* KindName(TemporaryFile kind) {
  return kind == TemporaryFile::kNamed ? "named" : "unnamed";
}

// Keeps the process's umask for one test.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : previous_(umask(mask)) {}
  ~UmaskScope() { umask(previous_); }

 private:
  mode_t previous_;
};

// Where the file system offers none, or when asked to: a hidden name beside
// the final one, renamed at Commit.
TEST_F(OutputFileTest, TheNamedFallbackWritesUnderAHiddenNameUntilCommit) {
  OutputFile file("OUT.MID", "OUT.MID", TemporaryFile::kNamed);
  file.Append(std::string(OutputFile::kChunkSize, 'x'));
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind(".OUT.MID.", 0), 0u) << names[0];
  EXPECT_EQ(names[0].size(), std::string(".OUT.MID.XXXXXX").size()) << names[0];
  EXPECT_EQ(SizeOnDisk(file), static_cast<off_t>(OutputFile::kChunkSize));
  EXPECT_FALSE(Exists("OUT.MID"));
  file.Commit();
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"});
  EXPECT_EQ(ReadFile("OUT.MID"), std::string(OutputFile::kChunkSize, 'x'));
  EXPECT_EQ(file.path(), "OUT.MID");
}

// Where the file system offers it, the bytes have no name at all until
// Commit links them in and renames them onto the final name.
TEST_F(OutputFileTest, AnUnnamedFileShowsNoNameUntilCommit) {
  if (!UnnamedFilesOffered()) MORSEMID_CANNOT_RUN_HERE("no O_TMPFILE on this file system");
  WriteFile("OUT.MID", "earlier");
  OutputFile file("OUT.MID", "OUT.MID");
  file.Append(std::string(OutputFile::kChunkSize, 'x'));
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"});
  EXPECT_EQ(SizeOnDisk(file), static_cast<off_t>(OutputFile::kChunkSize));
  EXPECT_EQ(ReadFile("OUT.MID"), "earlier");
  file.WriteAt(0, "MThd");
  file.Commit();
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"});
  EXPECT_EQ(ReadFile("OUT.MID"), "MThd" + std::string(OutputFile::kChunkSize - 4, 'x'));
}

// Ended without unwinding (std::terminate): the temporary file goes all
// the same, and an earlier file stays as it was.
TEST_F(OutputFileTest, TerminationLeavesNoTemporaryFile) {
  for (const TemporaryFile kind : kBothKinds) {
    WriteFile("OUT.MID", "earlier");
    const pid_t child = fork();
    if (child == 0) {
      InstallLastResort();
      OutputFile file("OUT.MID", "OUT.MID", kind);
      file.Append("half a file");
      std::terminate();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 70);
    EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"}) << KindName(kind);
    EXPECT_EQ(ReadFile("OUT.MID"), "earlier");
  }
}

// Killed outright (SIGKILL, which nothing can catch) in the middle of the
// writing: a file with no name goes with the program. The named fallback
// is what a kill leaves behind, which is why it is only the fallback.
TEST_F(OutputFileTest, AKillWhileWritingLeavesNothingBehindAnUnnamedFile) {
  if (!UnnamedFilesOffered()) MORSEMID_CANNOT_RUN_HERE("no O_TMPFILE on this file system");
  const std::pair<TemporaryFile, std::size_t> cases[] = {
      {TemporaryFile::kUnnamedWhereOffered, 1},
      {TemporaryFile::kNamed, 2},
  };
  for (const auto& [kind, names_left] : cases) {
    WriteFile("OUT.MID", "earlier");
    const pid_t child = fork();
    if (child == 0) {
      OutputFile file("OUT.MID", "OUT.MID", kind);
      file.Append(std::string(3 * OutputFile::kChunkSize, 'k'));
      kill(getpid(), SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(Names().size(), names_left) << KindName(kind);
    EXPECT_EQ(ReadFile("OUT.MID"), "earlier");
    for (const std::string& name : Names()) {
      if (name != "OUT.MID") std::filesystem::remove(dir() / name);
    }
  }
}

TEST_F(OutputFileTest, GathersAppendsIntoLargeWrites) {
  OutputFile file("OUT.MID", "OUT.MID");
  for (int i = 0; i < 100; ++i) file.Append("12345");
  EXPECT_EQ(SizeOnDisk(file), 0);  // still gathered
  EXPECT_EQ(file.Length(), 500u);
  // Written up to the bound of a whole chunk from the start of the file;
  // the rest waits for the next.
  file.Append(std::string(OutputFile::kChunkSize, 'x'));
  EXPECT_EQ(SizeOnDisk(file), static_cast<off_t>(OutputFile::kChunkSize));
  EXPECT_EQ(file.Length(), 500u + OutputFile::kChunkSize);
  file.Append(std::string(OutputFile::kChunkSize - 600, 'y'));
  EXPECT_EQ(SizeOnDisk(file), static_cast<off_t>(OutputFile::kChunkSize));
  file.Append(std::string(100, 'z'));
  EXPECT_EQ(SizeOnDisk(file), static_cast<off_t>(2 * OutputFile::kChunkSize));
  EXPECT_EQ(file.Length(), 2 * OutputFile::kChunkSize);
  file.Commit();
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "12345";
  expected += std::string(OutputFile::kChunkSize, 'x') + std::string(OutputFile::kChunkSize - 600, 'y') +
              std::string(100, 'z');
  EXPECT_EQ(ReadFile("OUT.MID"), expected);
}

TEST_F(OutputFileTest, PatchesWrittenAndGatheredBytesAlike) {
  // The same appends and patches into memory and onto the disk must give
  // the same bytes, whether a patch lands on the disk, in the gathered
  // bytes, or across both.
  MemorySink memory;
  OutputFile file("OUT.MID", "OUT.MID");
  const auto both = [&](const std::function<void(ByteSink&)>& step) {
    step(memory);
    step(file);
  };
  for (int i = 0; i < 30'000; ++i) {
    const std::string event =
        std::string(1, static_cast<char>(i % 251)) + std::string("\x90N\xFF\x00", 4);
    both([&event](ByteSink& s) { s.Append(event); });
  }
  both([](ByteSink& s) { s.WriteAt(19, "\x01\x02\x03"); });
  both([](ByteSink& s) { s.WriteAt(s.Length() - 7, "\x80"); });
  both([](ByteSink& s) { s.WriteAt(60'000, std::string(20'000, 'p')); });
  both([](ByteSink& s) { s.WriteAt(s.Length() - 20'000, std::string(20'000, 'q')); });
  EXPECT_EQ(file.Length(), memory.Length());
  file.Commit();
  EXPECT_EQ(ReadFile("OUT.MID"), memory.bytes());
}

TEST_F(OutputFileTest, PatchPastTheEndIsRefused) {
  OutputFile file("OUT.MID", "OUT.MID");
  file.Append("abc");
  EXPECT_THROW(file.WriteAt(2, "xy"), ErrorStop);
  file.Commit();
  EXPECT_EQ(ReadFile("OUT.MID"), "abc");
  EXPECT_THROW(file.Append("more"), ErrorStop);
}

TEST_F(OutputFileTest, UnfinishedFileLeavesNothingAndTheOldFileAsItWas) {
  for (const TemporaryFile kind : kBothKinds) {
    WriteFile("OUT.MID", "earlier file");
    {
      OutputFile file("OUT.MID", "OUT.MID", kind);
      file.Append(std::string(3 * OutputFile::kChunkSize, 'n'));
      file.WriteAt(0, "patched");
      const bool named = kind == TemporaryFile::kNamed || !UnnamedFilesOffered();
      EXPECT_EQ(Names().size(), named ? 2u : 1u) << KindName(kind);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"}) << KindName(kind);
    EXPECT_EQ(ReadFile("OUT.MID"), "earlier file");
  }
}

TEST_F(OutputFileTest, ReplacesAndNeverAppends) {
  WriteFile("OUT.MID", std::string(1000, 'o'));
  OutputFile file("OUT.MID", "OUT.MID");
  file.Append("new");
  EXPECT_EQ(ReadFile("OUT.MID"), std::string(1000, 'o'));
  file.Commit();
  EXPECT_EQ(ReadFile("OUT.MID"), "new");
}

TEST_F(OutputFileTest, NewFileGetsTheModeOfAFileCreatedNormally) {
  const UmaskScope scope(022);
  OutputFile open_to_read("A.MID", "A.MID");
  open_to_read.Commit();
  EXPECT_EQ(ModeOf("A.MID"), 0644u);
  umask(077);
  OutputFile private_file("B.MID", "B.MID");
  private_file.Commit();
  EXPECT_EQ(ModeOf("B.MID"), 0600u);
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsMode) {
  const UmaskScope scope(022);
  for (const TemporaryFile kind : kBothKinds) {
    WriteFile("OUT.MID", "old");
    ASSERT_EQ(chmod("OUT.MID", 0640), 0);
    OutputFile file("OUT.MID", "OUT.MID", kind);
    file.Commit();
    EXPECT_EQ(ModeOf("OUT.MID"), 0640u) << KindName(kind);
    EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"}) << KindName(kind);
  }
}

TEST_F(OutputFileTest, SymbolicLinkKeepsPointingAtTheNewFile) {
  std::filesystem::create_directory(dir() / "store");
  WriteFile("store/real.mid", "old");
  std::filesystem::create_symlink("store/real.mid", dir() / "LINK.MID");
  OutputFile file("LINK.MID", "LINK.MID");
  file.Append("new");
  file.Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(dir() / "LINK.MID"));
  EXPECT_EQ(ReadFile("store/real.mid"), "new");
  EXPECT_EQ(std::filesystem::directory_iterator(dir() / "store")->path().filename(), "real.mid");
}

// A link whose file does not exist yet is written through as well: the
// file is created where the link leads, and the link stays.
TEST_F(OutputFileTest, DanglingSymbolicLinkCreatesItsTarget) {
  namespace fs = std::filesystem;
  fs::create_directory(dir() / "store");
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, points to
    std::string written;
  } cases[] = {
      {"relative target", {{"A.MID", "store/a.mid"}}, "store/a.mid"},
      {"target beside the link", {{"store/B.MID", "b.mid"}}, "store/b.mid"},
      {"absolute target", {{"C.MID", (dir() / "store/c.mid").string()}}, "store/c.mid"},
      {"a link to a dangling link", {{"D.MID", "store/D2"}, {"store/D2", "d.mid"}}, "store/d.mid"},
  };
  for (const auto& c : cases) {
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir() / link);
    const std::string name = c.links.front().first;
    OutputFile file(name, name);
    file.Append(c.what);
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(dir() / name)) << c.what;
    EXPECT_EQ(ReadFile(name), c.what);
    EXPECT_EQ(ReadFile(c.written), c.what);
  }
}

TEST_F(OutputFileTest, LinksThatLeadNowhereAreRefused) {
  namespace fs = std::filesystem;
  fs::create_symlink("LOOP.MID", dir() / "LOOP.MID");
  fs::create_symlink("none/x.mid", dir() / "GONE.MID");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"LOOP.MID", "Path not found"}, {"GONE.MID", "Path not found"}};
  for (const auto& c : cases) {
    const ErrorStop stop = StopFrom([&] { OutputFile file(c.name, c.name); });
    EXPECT_EQ(stop.message(), c.message) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir() / c.name)) << c.name;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"GONE.MID", "LOOP.MID"}));
}

// An existing file the user may not write is not replaced, although the
// directory is writable (for root every file is writable: this runs as an
// ordinary user).
TEST_F(OutputFileTest, ReadOnlyFileIsPermissionDenied) {
  AsOrdinaryUser([&] {
    WriteFile("OK.MID", "old");
    ASSERT_EQ(chmod("OK.MID", 0444), 0);
    const ErrorStop stop = StopFrom([] { OutputFile file("OK.MID", "OK.MID"); });
    EXPECT_EQ(stop.message(), "Permission denied");
    EXPECT_EQ(stop.where(), "while creating OK.MID");
    EXPECT_EQ(ReadFile("OK.MID"), "old");
    EXPECT_EQ(ModeOf("OK.MID"), 0444u);
    EXPECT_EQ(Names(), std::vector<std::string>{"OK.MID"});
  });
}

// Root may replace any file; the new one keeps the old one's owner, group
// and mode, so that replacing it changes nothing but its bytes.
TEST_F(OutputFileTest, RootKeepsTheOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } cases[] = {
      {"NOBODY.MID", 65534, 65534, 0444},
      {"GROUP.MID", 0, 65534, 0664},
      {"SETGID.MID", 65534, 0, 02755},
  };
  for (const auto& c : cases) {
    WriteFile(c.name, "old");
    ASSERT_EQ(chown(c.name, c.owner, c.group), 0);
    ASSERT_EQ(chmod(c.name, c.mode), 0);
    OutputFile file(c.name, c.name);
    file.Append("new");
    file.Commit();
    struct stat info {};
    ASSERT_EQ(stat(c.name, &info), 0);
    EXPECT_EQ(info.st_uid, c.owner) << c.name;
    EXPECT_EQ(info.st_gid, c.group) << c.name;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(ReadFile(c.name), "new");
  }
}

TEST_F(OutputFileTest, NameThatCannotBeCreated) {
  std::filesystem::create_directory(dir() / "OUT.MID");
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"OUT.MID", "Path/File access error"},
      {"NONE/OUT.MID", "Path not found"},
      {"OUT.MID/../NONE/X.MID", "Path not found"},
  };
  for (const Case& c : cases) {
    const ErrorStop stop = StopFrom([&] { OutputFile file(c.name, c.name); });
    EXPECT_EQ(stop.message(), c.message) << c.name;
    EXPECT_EQ(stop.where(), "while creating " + c.name);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"OUT.MID"});
  EXPECT_TRUE(std::filesystem::is_empty(dir() / "OUT.MID"));
}

TEST_F(OutputFileTest, ReadOnlyDirectory) {
  AsOrdinaryUser([&] {
    std::filesystem::create_directory(dir() / "locked");
    ASSERT_EQ(chmod("locked", 0555), 0);
    const ErrorStop stop = StopFrom([] { OutputFile file("locked/OUT.MID", "OUT.MID"); });
    EXPECT_EQ(stop.message(), "Permission denied");
    EXPECT_EQ(stop.where(), "while creating OUT.MID");
  });
}

}  // namespace
}  // namespace morsemid

namespace morsemid {
namespace {

using OutputFileSetTest = testing::TempDirTest;

// The files of one run, old ones and new ones, are all put in place; none
// leaves a temporary name beside it, and each old file's other hard links
// keep its old bytes.
TEST_F(OutputFileSetTest, EveryFileOfTheRunIsPutInPlace) {
  WriteFile("out.mid", "old midi");
  ASSERT_EQ(link("out.mid", "kept.mid"), 0);
  for (const auto temporary : {TemporaryFile::kUnnamedWhereOffered, TemporaryFile::kNamed}) {
    SCOPED_TRACE(static_cast<int>(temporary));
    OutputFile midi("out.mid", "out.mid", temporary);
    OutputFile key("out.key.txt", "out.key.txt", temporary);
    midi.Append("new midi");
    key.Append("new key");
    OutputFile* const set[] = {&midi, &key};
    CommitTogether(set);
    EXPECT_TRUE(midi.committed());
    EXPECT_TRUE(key.committed());
    EXPECT_EQ(ReadFile("out.mid"), "new midi");
    EXPECT_EQ(ReadFile("out.key.txt"), "new key");
    EXPECT_EQ(ReadFile("kept.mid"), "old midi");
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.mid", "out.key.txt", "out.mid"}));
  }
}

// A file of the run that cannot be written in full (here a size limit,
// as a full disk) stops the run before any file takes its name: every old
// file stays as it was, a new one is not made, and no temporary is left.
TEST_F(OutputFileSetTest, AFileThatFailsLeavesEveryFileAsItWas) {
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  WriteFile("out.mid", "old midi");
  WriteFile("out.key.txt", "old key");
  const std::string big(40 * 1024, 'k');  // gathered, written when the run is committed
  for (const std::size_t failing : {0u, 1u, 2u}) {
    SCOPED_TRACE(failing);
    OutputFile midi("out.mid", "out.mid");
    OutputFile captions("out.srt", "out.srt");
    OutputFile key("out.key.txt", "out.key.txt");
    OutputFile* const set[] = {&midi, &captions, &key};
    for (std::size_t i = 0; i < 3; ++i) set[i]->Append(i == failing ? big : "new");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const ErrorStop stop = StopFrom([&] { CommitTogether(set); });
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(stop.message(), "Disk full");
    EXPECT_EQ(stop.where(), "while writing " + set[failing]->path());
    EXPECT_FALSE(midi.committed() || captions.committed() || key.committed());
  }
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ReadFile("out.mid"), "old midi");
  EXPECT_EQ(ReadFile("out.key.txt"), "old key");
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.key.txt", "out.mid"}));
}

// A character device is written straight, with no temporary file beside
// it, and is still there afterwards; so with the other files of a run.
TEST_F(OutputFileSetTest, ADeviceIsWrittenStraight) {
  WriteFile("out.key.txt", "old key");
  OutputFile device("/dev/null", "/dev/null");
  OutputFile key("out.key.txt", "out.key.txt");
  device.Append(std::string(200 * 1024, 'x'));
  EXPECT_EQ(device.Length(), 200u * 1024u);
  device.WriteAt(0, "RIFF");
  key.Append("new key");
  OutputFile* const set[] = {&device, &key};
  CommitTogether(set);
  EXPECT_TRUE(device.committed());
  EXPECT_EQ(ReadFile("out.key.txt"), "new key");
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.key.txt"}));
}

}  // namespace
}  // namespace morsemid
