#include "ui/file_list.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/code_page.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// The suffix of the error stop for a directory that cannot be listed.
std::string ListingPlace(const std::filesystem::path& directory) {
  if (directory == ".") return "while listing the current directory";
  return "while listing " + directory.string();
}

// Whether the directory entry is a regular file, or a link that leads to
// one. A link that leads nowhere (or in a circle) is simply not a file to
// offer; it does not stop the listing.
bool IsRegularFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && !error;
}

FileEntry EntryFor(const std::string& name) {
  return FileEntry{Cp437FromName(name) + " ", name};
}

}  // namespace

bool HasTxtExtension(const std::string& name) {
  const auto point = name.rfind('.');
  if (point == std::string::npos || name.size() - point != 4) return false;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return lower(name[point + 1]) == 't' && lower(name[point + 2]) == 'x' &&
         lower(name[point + 3]) == 't';
}

FileList BuildFileList(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  std::vector<std::string> names;
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (HasTxtExtension(name) && IsRegularFile(*it)) names.push_back(name);
  }
  if (error) throw ErrorStopFromErrno(error.value(), ListingPlace(directory));
  std::sort(names.begin(), names.end());
  FileList list;
  list.reserve(names.size());
  for (const auto& name : names) list.push_back(EntryFor(name));
  return list;
}

}  // namespace morsemid
