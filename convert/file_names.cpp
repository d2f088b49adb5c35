#include "convert/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace morsemid {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// The entry of `directory` that `name` stands for, or nothing when the
// directory holds no such entry (or cannot be listed).
std::optional<std::string> MatchInDirectory(const std::string& directory, const std::string& name) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string candidate = entry->d_name;
    if (candidate == name) return candidate;
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

bool IsSpecialComponent(const std::string& component) {
  return component.empty() || component == "." || component == "..";
}

}  // namespace

std::string ResolveName(const std::string& path) {
  std::string resolved;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string component = path.substr(start, end - start);
    if (IsSpecialComponent(component)) {
      resolved += component;
    } else {
      resolved +=
          MatchInDirectory(resolved.empty() ? "." : resolved, component).value_or(component);
    }
    if (slash == std::string::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

std::string ParentDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ErrorStop PathErrorStop(int error_number, const std::string& path, std::string where) {
  if (error_number == ENOENT) {
    struct stat info {};
    if (stat(ParentDirectory(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return ErrorStop("Path not found", std::move(where));
    }
  }
  return ErrorStopFromErrno(error_number, std::move(where));
}

}  // namespace morsemid
