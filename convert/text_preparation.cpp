#include "convert/text_preparation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/error_stop.h"
#include "console/interrupt.h"
#include "convert/file_descriptor.h"
#include "convert/file_names.h"

namespace morsemid {
namespace {

constexpr std::size_t kLineEndsInAlphabet = 2;

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What a byte of the text turns into: itself, a blank, or nothing (0).
char Filtered(char c) {
  constexpr std::string_view alphabet = MorseAlphabet();
  const std::size_t position = alphabet.find(UpperCase(c));
  if (position == std::string_view::npos) return 0;
  // A line feed ends a line as a carriage return does: a text from Linux
  // ends its lines with a line feed alone, and its words must not run
  // together. A carriage return and line feed pair gives two blanks, which
  // collapse into one.
  if (position >= alphabet.size() - kLineEndsInAlphabet) return ' ';
  return alphabet[position];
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
    throw IllegalFunctionCall(ReadingWhere(name) + " (a text holds 1 to 32767 bytes)");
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

std::string ReadTextFile(const std::string& name) {
  const FileDescriptor file = OpenRegularFile(ResolveName(name), name);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) throw ErrorStopFromErrno(errno, ReadingWhere(name));
  CheckTextSize(static_cast<std::size_t>(info.st_size), name);
  std::string bytes = ReadAll(file.get(), name);
  CheckTextSize(bytes.size(), name);
  return bytes;
}

}  // namespace morsemid
