/*
 * Finds the message catalogues from where the program file stands on disk: a path such as
 * RunningProgram() returns goes into CatalogueDirectory(), and an empty one leads straight to the
 * configured install folder.
 */
#include "app/screens/catalogue_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace morsemid {
namespace {

// Plain system calls: the error_code forms of std::filesystem are noexcept
// and would end the program on a failed allocation instead of throwing.
bool SameFolder(const std::string& one, const std::string& other) {
  struct stat first {};
  struct stat second {};
  // Device and inode together identify a folder, so two spellings of one path, or a symbolic link
  // to it, still match; a failed stat counts as different.
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
         S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string CatalogueDirectory(const std::filesystem::path& program) {
  if (!program.empty()) {
    const std::filesystem::path folder = program.parent_path();
    if (SameFolder(folder.string(), MORSEMID_BUILD_DIR)) return MORSEMID_BUILD_LOCALE_DIR;
    const std::string beside = (folder / MORSEMID_LOCALE_FROM_BIN).lexically_normal().string();
    if (IsFolder(beside)) return beside;
  }
  return MORSEMID_INSTALLED_LOCALE_DIR;
}

std::filesystem::path RunningProgram() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink writes no terminating null, so the returned length bounds the string; -1 means
  // failure.
  if (length <= 0) return {};
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace morsemid
