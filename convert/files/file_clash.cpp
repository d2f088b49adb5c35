#include "convert/files/file_clash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "convert/files/file_names.h"

namespace morsemid {
namespace {

// A file as itself: its device and inode, or where it exists, the resolved
// path it would be created at.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string missing_path;
  bool operator==(const Identity&) const = default;
};

constexpr int kMostLinks = 40;

std::string Resolved(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Nothing for a device, a pipe or a socket: written straight, outside the
// run's set of files.
std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    return Identity{status.st_dev, status.st_ino, {}};
  }
  // Missing: a link to a file not there yet leads to where that file will
  // be; then its folder as the kernel finds it, and its name.
  std::string current = path;
  for (int links = 0; links < kMostLinks && lstat(current.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
       ++links) {
    std::vector<char> target(PATH_MAX);
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length <= 0) break;
    std::string next(target.data(), static_cast<std::size_t>(length));
    current = next.front() == '/' ? next : ParentDirectory(current) + "/" + next;
  }
  const std::string folder = Resolved(ParentDirectory(current));
  return Identity{0, 0, (folder.empty() ? ParentDirectory(current) : folder) + "/" + BaseName(current)};
}

}  // namespace

void CheckNoClash(std::span<const RunFile> files) {
  std::vector<std::optional<Identity>> identities;
  identities.reserve(files.size());
  for (const RunFile& file : files) identities.push_back(IdentityOf(file.path));
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!files[i].written && !files[j].written) continue;
      if (!identities[i] || !identities[j] || *identities[i] != *identities[j]) continue;
      throw FileClash(files[i].label + " and " + files[j].label +
                      " are the same file: nothing was written");
    }
  }
}

}  // namespace morsemid
