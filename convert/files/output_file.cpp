#include "convert/files/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "convert/files/file_names.h"

namespace morsemid {
namespace {

// Keeps the temporary name within the file system's limit on a name's
// length even for a final name close to it.
constexpr std::size_t kMaxNameInTemporary = 200;

// How many links in a row a name may go through, as the kernel allows.
constexpr int kMaxLinks = 40;

// How many hidden names are tried for linking in a file with no name
// before a name already taken is given up on.
constexpr int kLinkAttempts = 100;

std::optional<struct stat> StatOf(const std::string& path, bool follow_links = true) {
  struct stat info {};
  const int result = follow_links ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (result != 0) return std::nullopt;
  return info;
}

bool IsLink(const std::string& path) {
  const auto info = StatOf(path, false);
  return info && S_ISLNK(info->st_mode);
}

std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         std::free);
  return real ? std::string(real.get()) : std::string();
}

// The name a symbolic link points to, taken from the link's directory when
// it is relative; empty if it cannot be read.
std::string LinkTarget(const std::string& link) {
  std::vector<char> target(4096);
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return "";
  std::string name(target.data(), static_cast<std::size_t>(length));
  if (name.front() == '/') return name;
  return ParentDirectory(link) + "/" + name;
}

// A symbolic link is written through: the file it leads to is replaced and
// the link stays. A link whose file does not exist yet leads to a new file
// of that name, so that the link then finds it. A circle of links is
// "Path not found".
std::string FinalTarget(const std::string& path, const std::string& where) {
  if (!IsLink(path)) return path;
  if (std::string real = RealPath(path); !real.empty()) return real;
  std::string current = path;
  for (int links = 0; IsLink(current); ++links) {
    std::string next = LinkTarget(current);
    if (links == kMaxLinks || next.empty()) throw ErrorStopFromErrno(ELOOP, where);
    current = std::move(next);
  }
  // The file is missing: its directory, if it is there, as the other names
  // the program reports; else as it is, for creating to find it missing.
  const std::string directory = RealPath(ParentDirectory(current));
  return directory.empty() ? current : directory + "/" + BaseName(current);
}

// Only a regular file may be replaced: renaming over a directory fails,
// and a device or a pipe of this name is not ours to replace. A file the
// user may not write is not replaced either, although the directory would
// let the rename through: its mode (or its owner) protects it.
void CheckReplaceable(const std::string& path, const std::string& where) {
  const auto info = StatOf(path);
  if (!info) return;
  if (!S_ISREG(info->st_mode)) throw ErrorStopFromErrno(EISDIR, where);
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    throw ErrorStopFromErrno(errno, where);
  }
}

// The new file takes the place of the old one in every way the user sees:
// its permission bits, and its owner and group where the program may give
// them (root may; another user may keep the group if they belong to it,
// else the file is simply theirs). A new file gets the mode of any file
// created here: 0666 less the umask.
void TakeOverOwnerAndMode(int fd, const std::string& path, const std::string& where) {
  const auto old = StatOf(path);
  if (!old) {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) throw ErrorStopFromErrno(errno, where);
    return;
  }
  if (geteuid() == 0) {
    if (fchown(fd, old->st_uid, old->st_gid) != 0) throw ErrorStopFromErrno(errno, where);
  } else if (old->st_gid != getegid()) {
    [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  }
  // After the owner: changing the owner clears the set-user-ID bits.
  if (fchmod(fd, old->st_mode & 07777) != 0) throw ErrorStopFromErrno(errno, where);
}

// The hidden temporary name of `path` without its random end:
// ".NOTES.MID." beside it.
std::string HiddenStem(const std::string& path) {
  return ParentDirectory(path) + "/." + BaseName(path).substr(0, kMaxNameInTemporary) + ".";
}

// Six letters or digits, as mkostemp puts at the end of a name. A name
// taken already is only tried again, never replaced, so the source of
// randomness matters little: the clock stands in when getrandom has none.
std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    auto mix = static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(getpid());
    for (unsigned char& byte : bytes) {
      mix = mix * 6364136223846793005u + 1442695040888963407u;
      byte = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string suffix;
  for (const unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

// The name through which the kernel reaches the file open on `fd`.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file with no name in `directory`, or none (an invalid descriptor) when
// the kernel or the file system does not offer one, or a way to link it
// in at the end is missing. The caller then creates a named file, whose
// failure says what is wrong with the folder, as it always has.
//
// The kernel links a file by its descriptor alone (`by_descriptor`) for
// the one who opened it, or for one who may search every folder; asked to
// link it as the folder itself, which always exists, it answers EEXIST
// where that is allowed and ENOENT where not, and links nothing. Elsewhere
// the file is linked through its name under /proc, which must then be
// there.
FileDescriptor OpenUnnamed(const std::string& directory, bool& by_descriptor) {
  by_descriptor = false;
#ifdef O_TMPFILE
  FileDescriptor fd(open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!fd.valid()) return fd;
  const std::string itself = directory + "/.";
  if (linkat(fd.get(), "", AT_FDCWD, itself.c_str(), AT_EMPTY_PATH) != 0 && errno == EEXIST) {
    by_descriptor = true;
  } else if (access(ProcPath(fd.get()).c_str(), F_OK) != 0) {
    fd.Close();
  }
  return fd;
#else
  (void)directory;
  return FileDescriptor();
#endif
}

}  // namespace

OutputFile::OutputFile(const std::string& path, std::string shown_name, TemporaryFile temporary)
    : shown_name_(std::move(shown_name)) {
  const std::string where = "while creating " + shown_name_;
  path_ = FinalTarget(path, where);
  // A character device (/dev/null) is written straight, as a benchmark
  // writes into it: it is nothing to replace. A terminal takes no file.
  if (const auto info = StatOf(path_); info && S_ISCHR(info->st_mode)) {
    fd_ = FileDescriptor(open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd_.valid()) throw PathErrorStop(errno, path_, where);
    if (isatty(fd_.get()) != 0) throw ErrorStopFromErrno(EISDIR, where + " (a terminal)");
    direct_ = true;
    return;
  }
  CheckReplaceable(path_, where);
  if (temporary == TemporaryFile::kUnnamedWhereOffered) {
    fd_ = OpenUnnamed(ParentDirectory(path_), link_by_descriptor_);
  }
  if (!fd_.valid()) CreateNamed(where);
}

OutputFile::~OutputFile() {
  last_resort_.reset();
  if (committed_) return;
  fd_.Close();
  // A file put in place and not taken back stays; else the temporary name
  // holds the new bytes, which go.
  if (placing_ == Placing::kNone && !temporary_path_.empty()) unlink(temporary_path_.c_str());
}

void OutputFile::CreateNamed(const std::string& where) {
  std::string pattern = HiddenStem(path_) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw PathErrorStop(errno, path_, where);
  fd_ = FileDescriptor(fd);
  temporary_path_ = name.data();
  GuardTemporaryName();
}

void OutputFile::LinkIn() {
  const std::string from = ProcPath(fd_.get());
  for (int attempt = 1;; ++attempt) {
    // A name that could not be linked is not ours: cleared, so that it is
    // never removed.
    temporary_path_ = HiddenStem(path_) + RandomSuffix();
    const int linked =
        link_by_descriptor_
            ? linkat(fd_.get(), "", AT_FDCWD, temporary_path_.c_str(), AT_EMPTY_PATH)
            : linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temporary_path_.c_str(), AT_SYMLINK_FOLLOW);
    if (linked == 0) break;
    const int error = errno;
    temporary_path_.clear();
    if (error != EEXIST || attempt == kLinkAttempts) throw ErrorStopFromErrno(error, Where());
  }
  GuardTemporaryName();
}

void OutputFile::GuardTemporaryName() {
  last_resort_ = std::make_unique<LastResortUndo>(
      [](void* temporary) { unlink(static_cast<const char*>(temporary)); },
      const_cast<char*>(temporary_path_.c_str()));
}

void OutputFile::MakeRoom(std::size_t size) {
  if (buffered_ + size <= buffer_capacity_) return;
  if (buffered_ > 0) WriteBuffer();
  if (size <= buffer_capacity_) return;
  // Room for a chunk and the piece that fills it, made once: the buffer
  // never grows by doubling, copying what it holds each time.
  buffer_capacity_ = std::max(size, kChunkSize + kChunkSize / 2);
  buffer_ = std::make_unique_for_overwrite<char[]>(buffer_capacity_);
}

void OutputFile::Append(std::string_view bytes) {
  CheckOpen();
  MakeRoom(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
  Appended(bytes.size());
}

std::span<char> OutputFile::Room(std::size_t size) {
  CheckOpen();
  MakeRoom(size);
  return {buffer_.get() + buffered_, size};
}

void OutputFile::Appended(std::size_t count) {
  buffered_ += count;
  if (buffered_ < kChunkSize) return;
  // What is gathered goes out up to a multiple of kChunkSize from the
  // start of the file, and the rest waits: the page cache takes writes
  // that start and end on such bounds in large pieces, where writes across
  // them measured a third slower.
  const std::size_t to_bound = kChunkSize - written_ % kChunkSize;
  if (buffered_ >= to_bound) {
    WriteFirst(to_bound + (buffered_ - to_bound) / kChunkSize * kChunkSize);
  }
}

std::uint32_t OutputFile::Length() const {
  return written_ + static_cast<std::uint32_t>(buffered_);
}

void OutputFile::WriteAt(std::uint32_t offset, std::string_view bytes) {
  CheckOpen();
  CheckPatchRange(offset, bytes.size(), Length(), Where());
  // The patch may straddle the written bytes and the gathered ones.
  const std::size_t on_disk =
      offset < written_ ? std::min<std::size_t>(bytes.size(), written_ - offset) : 0;
  WriteOnDisk(offset, bytes.substr(0, on_disk));
  if (on_disk < bytes.size()) {
    std::memcpy(buffer_.get() + (offset + on_disk - written_), bytes.data() + on_disk,
                bytes.size() - on_disk);
  }
}

void OutputFile::Commit() {
  OutputFile* const alone[] = {this};
  CommitTogether(alone);
}

void OutputFile::Complete() {
  CheckOpen();
  WriteBuffer();
  if (direct_) {
    if (const int error = fd_.Close(); error != 0) throw ErrorStopFromErrno(error, Where());
    return;
  }
  // Replacing a file: its new bytes reach the disk before the rename, so
  // a crash just after it cannot leave the user with neither version. A new
  // file has no earlier version to lose and spares the wait.
  if (StatOf(path_) && fsync(fd_.get()) != 0) throw ErrorStopFromErrno(errno, Where());
  TakeOverOwnerAndMode(fd_.get(), path_, Where());
  if (temporary_path_.empty()) {
    EndIfSignalled();
    LinkIn();
  }
  if (const int error = fd_.Close(); error != 0) throw ErrorStopFromErrno(error, Where());
}

void OutputFile::PutInPlace() {
  if (direct_) return;
  // An old file is exchanged with the new one, not replaced: it stays
  // under the temporary name, to be put back should another file of the
  // run fail to take its place. A file system that cannot exchange takes a
  // plain rename; then the old file is gone at once.
  const bool replacing = StatOf(path_, false).has_value();
  if (replacing) {
    if (renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0) {
      placing_ = Placing::kExchanged;
      return;
    }
    if (errno != EINVAL && errno != ENOSYS) throw ErrorStopFromErrno(errno, Where());
  }
  if (rename(temporary_path_.c_str(), path_.c_str()) != 0) throw ErrorStopFromErrno(errno, Where());
  temporary_path_.clear();
  // A new file can be taken back; one that replaced an old file without
  // keeping it stays, the better of what is left.
  placing_ = replacing ? Placing::kReplaced : Placing::kCreated;
}

void OutputFile::TakeBack() {
  if (placing_ == Placing::kExchanged) {
    // The old file goes back; the new one, now under the temporary name,
    // goes with the destructor.
    if (renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0) {
      return;  // both files are kept: the new one stays under its name
    }
  } else if (placing_ == Placing::kCreated) {
    unlink(path_.c_str());
  } else {
    return;
  }
  placing_ = Placing::kNone;
}

void OutputFile::Finish() {
  // The old file, kept until every file of the run was in place, goes.
  if (placing_ == Placing::kExchanged) unlink(temporary_path_.c_str());
  temporary_path_.clear();
  committed_ = true;
  last_resort_.reset();
}

void CommitTogether(std::span<OutputFile* const> files) {
  // Every file complete and under a name of its own before any takes its
  // place: a full disk or a signal here replaces nothing.
  for (OutputFile* file : files) file->Complete();
  EndIfSignalled();
  // Between the renames nothing but a failing rename can stop the run; it
  // puts back what the earlier ones replaced.
  std::size_t placed = 0;
  try {
    for (; placed < files.size(); ++placed) files[placed]->PutInPlace();
  } catch (...) {
    while (placed > 0) files[--placed]->TakeBack();
    throw;
  }
  for (OutputFile* file : files) file->Finish();
}

void OutputFile::WriteBuffer() { WriteFirst(buffered_); }

void OutputFile::WriteFirst(std::size_t bytes) {
  EndIfSignalled();
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t count = write(fd_.get(), buffer_.get() + done, bytes - done);
    if (count < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    // A write that takes nothing would never finish: the disk is full.
    if (count <= 0) throw ErrorStopFromErrno(count == 0 ? ENOSPC : errno, Where());
    done += static_cast<std::size_t>(count);
  }
  written_ += static_cast<std::uint32_t>(bytes);
  buffered_ -= bytes;
  if (buffered_ > 0) std::memmove(buffer_.get(), buffer_.get() + bytes, buffered_);
}

void OutputFile::WriteOnDisk(std::uint32_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw ErrorStopFromErrno(count == 0 ? ENOSPC : errno, Where());
    done += static_cast<std::size_t>(count);
  }
}

void OutputFile::CheckOpen() const {
  if (!fd_.valid()) throw IllegalFunctionCall(Where() + " (the file is closed)");
}

}  // namespace morsemid
