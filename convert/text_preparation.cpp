#include "convert/text_preparation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "console/error_stop.h"
#include "console/interrupt.h"
#include "convert/file_descriptor.h"
#include "convert/file_names.h"
#include "convert/morse_table.h"

namespace morsemid {
namespace {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What each byte of the text turns into: itself (upper-cased), a blank, or
// nothing (0). A line feed ends a line as a carriage return does: a text
// from Linux ends its lines with a line feed alone, and its words must not
// run together. A carriage return and line feed pair gives two blanks,
// which collapse into one. A tab parts words as a blank does.
std::array<char, 256> MakeFilter() {
  std::array<char, 256> filter{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = UpperCase(static_cast<char>(byte));
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
      filter[byte] = ' ';
    } else if (!MorseElementsFor(static_cast<unsigned char>(c)).empty()) {
      filter[byte] = c;
    }
  }
  return filter;
}

char Filtered(char c) {
  static const std::array<char, 256> kFilter = MakeFilter();
  return kFilter[static_cast<unsigned char>(c)];
}

std::string ReadingWhere(const std::string& name) { return "while reading " + name; }

FileDescriptor OpenRegularFile(const std::string& path, const std::string& name) {
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused
  // below like every other file that is not a regular one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw PathErrorStop(errno, path, ReadingWhere(name));
  FileDescriptor file(fd);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) throw ErrorStopFromErrno(errno, ReadingWhere(name));
  if (!S_ISREG(info.st_mode)) throw ErrorStopFromErrno(EISDIR, ReadingWhere(name));
  return file;
}

void CheckTextSize(std::size_t size, const std::string& name) {
  if (size < kMinTextBytes || size > kMaxTextBytes) {
    throw IllegalFunctionCall(ReadingWhere(name) + " (a text holds " + std::to_string(kMinTextBytes) +
                              " to " + std::to_string(kMaxTextBytes) + " bytes)");
  }
}

// Reads to the end, but never more than one byte past the limit: enough to
// tell that a file grew too long while it was read.
std::string ReadAll(int fd, const std::string& name) {
  std::string bytes(kMaxTextBytes + 1, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = read(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (count < 0) throw ErrorStopFromErrno(errno, ReadingWhere(name));
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

PreparedText PrepareText(std::string_view raw) {
  PreparedText prepared;
  prepared.reserve(raw.size());
  for (const char byte : raw) {
    const char kept = Filtered(byte);
    if (kept == 0) continue;
    if (kept == ' ' && !prepared.empty() && prepared.back() == ' ') continue;
    prepared.push_back(kept);
  }
  return prepared;
}

std::string ReadTextFile(const std::string& name) { return ReadTextFileAt(ResolveName(name), name); }

std::string ReadTextFileAt(const std::string& path, const std::string& name) {
  const FileDescriptor file = OpenRegularFile(path, name);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) throw ErrorStopFromErrno(errno, ReadingWhere(name));
  CheckTextSize(static_cast<std::size_t>(info.st_size), name);
  std::string bytes = ReadAll(file.get(), name);
  CheckTextSize(bytes.size(), name);
  return bytes;
}

}  // namespace morsemid
