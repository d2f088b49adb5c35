#include "convert/files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/ascii_case.h"

namespace morsemid {
namespace {

// The entry of a folder that one name stands for, found as the folder's
// entries go by: `typed` spelt exactly, then `name` spelt exactly, then the
// first in sorted order that differs from it only in letter case.
struct EntryMatch {
  std::string name;
  std::string typed;
  bool typed_seen = false;
  std::optional<std::string> exact;
  std::optional<std::string> best;

  void Consider(const std::string& candidate) {
    if (candidate == typed) typed_seen = true;
    if (candidate == name) exact = candidate;
    if (SameIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  // Nothing when the folder holds no such entry (or cannot be listed).
  std::optional<std::string> Entry() const {
    if (typed_seen) return typed;
    return exact ? exact : best;
  }
};

// Lists `directory` once for every match in it.
void ListInto(const std::string& directory, std::span<EntryMatch*> matches) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) return;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string candidate = entry->d_name;
    for (EntryMatch* match : matches) match->Consider(candidate);
  }
}

bool IsSpecialComponent(const std::string& component) {
  return component.empty() || component == "." || component == "..";
}

}  // namespace

std::vector<std::string> ResolveNames(std::span<const NameToResolve> names) {
  // Only the file's own name is matched: the folders before it are taken
  // as written, so a folder "sub" never leads into its sibling "SUB".
  struct Pending {
    std::string folders;
    EntryMatch match;
    bool special = false;  // no file's own name: the path as given
    bool listed = false;
  };
  std::vector<Pending> pending(names.size());
  std::vector<std::string> resolved(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& path = names[i].path;
    const std::size_t slash = path.find_last_of('/');
    pending[i].folders = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(pending[i].folders.size());
    if (IsSpecialComponent(name)) {
      resolved[i] = path;
      pending[i].special = pending[i].listed = true;
      continue;
    }
    // The typed spelling counts only where it is the same name.
    const std::string typed = BaseName(names[i].as_typed);
    pending[i].match.name = name;
    pending[i].match.typed = SameIgnoringAsciiCase(typed, name) ? typed : name;
  }
  // Names in the same folder share one listing of it.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (pending[i].listed) continue;
    std::vector<EntryMatch*> matches;
    for (std::size_t j = i; j < names.size(); ++j) {
      if (pending[j].listed || pending[j].folders != pending[i].folders) continue;
      matches.push_back(&pending[j].match);
      pending[j].listed = true;
    }
    ListInto(pending[i].folders.empty() ? "." : pending[i].folders, matches);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (pending[i].special) continue;
    const EntryMatch& match = pending[i].match;
    resolved[i] = pending[i].folders + match.Entry().value_or(match.name);
  }
  return resolved;
}

std::string ResolveName(const std::string& path, const std::string& as_typed) {
  const NameToResolve name{path, as_typed};
  return ResolveNames({&name, 1}).front();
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
