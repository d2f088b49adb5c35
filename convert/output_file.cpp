#include "convert/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "console/error_stop.h"
#include "console/interrupt.h"
#include "convert/file_names.h"

namespace morsemid {
namespace {

// Keeps the temporary name within the file system's limit on a name's
// length even for a final name close to it.
constexpr std::size_t kMaxNameInTemporary = 200;

// A symbolic link to a file is followed, so that the file it points to is
// replaced and the link stays.
std::string FinalTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> target(realpath(path.c_str(), nullptr),
                                                           std::free);
  return target ? std::string(target.get()) : path;
}

// Only a regular file may be replaced: renaming over a directory fails,
// and a device or a pipe of this name is not ours to replace.
void RefuseNonRegular(const std::string& path, const std::string& where) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw ErrorStopFromErrno(EISDIR, where);
  }
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

mode_t ModeForFinalFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path, std::string shown_name)
    : path_(FinalTarget(path)), shown_name_(std::move(shown_name)) {
  const std::string where = "while creating " + shown_name_;
  RefuseNonRegular(path_, where);
  std::string pattern =
      ParentDirectory(path_) + "/." + BaseName(path_).substr(0, kMaxNameInTemporary) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw PathErrorStop(errno, path_, where);
  fd_ = FileDescriptor(fd);
  temporary_path_ = name.data();
  last_resort_ = std::make_unique<LastResortUndo>(
      [](void* temporary) { unlink(static_cast<const char*>(temporary)); },
      const_cast<char*>(temporary_path_.c_str()));
}

OutputFile::~OutputFile() {
  last_resort_.reset();
  if (committed_) return;
  fd_.Close();
  unlink(temporary_path_.c_str());
}

void OutputFile::Append(std::string_view bytes) {
  CheckOpen();
  buffer_.append(bytes);
  if (buffer_.size() >= kChunkSize) WriteBuffer();
}

std::uint32_t OutputFile::Length() const {
  return written_ + static_cast<std::uint32_t>(buffer_.size());
}

void OutputFile::WriteAt(std::uint32_t offset, std::string_view bytes) {
  CheckOpen();
  CheckPatchRange(offset, bytes.size(), Length(), Where());
  // The patch may straddle the written bytes and the gathered ones.
  const std::size_t on_disk =
      offset < written_ ? std::min<std::size_t>(bytes.size(), written_ - offset) : 0;
  WriteOnDisk(offset, bytes.substr(0, on_disk));
  if (on_disk < bytes.size()) {
    buffer_.replace(offset + on_disk - written_, bytes.size() - on_disk, bytes.substr(on_disk));
  }
}

void OutputFile::Commit() {
  CheckOpen();
  WriteBuffer();
  // Replacing a file: its new bytes reach the disk before the rename, so
  // a crash just after it cannot leave the user with neither version. A new
  // file has no earlier version to lose and spares the wait.
  if (Exists(path_) && fsync(fd_.get()) != 0) throw ErrorStopFromErrno(errno, Where());
  if (fchmod(fd_.get(), ModeForFinalFile(path_)) != 0) throw ErrorStopFromErrno(errno, Where());
  if (const int error = fd_.Close(); error != 0) throw ErrorStopFromErrno(error, Where());
  EndIfSignalled();
  if (rename(temporary_path_.c_str(), path_.c_str()) != 0) {
    throw ErrorStopFromErrno(errno, Where());
  }
  committed_ = true;
  last_resort_.reset();
}

void OutputFile::WriteBuffer() {
  EndIfSignalled();
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t count = write(fd_.get(), buffer_.data() + done, buffer_.size() - done);
    if (count < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    // A write that takes nothing would never finish: the disk is full.
    if (count <= 0) throw ErrorStopFromErrno(count == 0 ? ENOSPC : errno, Where());
    done += static_cast<std::size_t>(count);
  }
  written_ += static_cast<std::uint32_t>(buffer_.size());
  buffer_.clear();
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
