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
// directory holds no such entry (or cannot be listed): `typed` spelt
// exactly, then `name` spelt exactly, then the first in sorted order that
// differs from it only in letter case.
std::optional<std::string> MatchInDirectory(const std::string& directory, const std::string& name,
                                            const std::string& typed) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) return std::nullopt;
  std::optional<std::string> exact;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string candidate = entry->d_name;
    if (candidate == typed) return candidate;
    if (candidate == name) exact = candidate;
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return exact ? exact : best;
}

bool IsSpecialComponent(const std::string& component) {
  return component.empty() || component == "." || component == "..";
}

}  // namespace

std::string ResolveName(const std::string& path, const std::string& as_typed) {
  // Only the file's own name is matched: the folders before it are taken
  // as written, so a folder "sub" never leads into its sibling "SUB".
  const std::size_t slash = path.find_last_of('/');
  const std::string folders = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(folders.size());
  if (IsSpecialComponent(name)) return path;
  // The typed spelling counts only where it is the same name.
  const std::string typed = BaseName(as_typed);
  const std::string& spelt = SameIgnoringCase(typed, name) ? typed : name;
  return folders + MatchInDirectory(folders.empty() ? "." : folders, name, spelt).value_or(name);
}

std::string OutputNameFor(const std::string& input_name, std::string_view extension) {
  const std::size_t slash = input_name.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t point = input_name.find('.', base);
  const std::string stem =
      point == std::string::npos ? input_name + "." : input_name.substr(0, point + 1);
  return stem + std::string(extension);
}

std::string WithExtension(const std::string& path, std::string_view extension) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t point = path.find_last_of('.');
  const bool has_extension = point != std::string::npos && point > base;
  return (has_extension ? path.substr(0, point) : path) + "." + std::string(extension);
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
