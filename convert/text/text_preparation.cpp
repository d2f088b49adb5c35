#include "convert/text/text_preparation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "convert/files/file_descriptor.h"
#include "convert/files/file_names.h"
#include "convert/text/text_preparer.h"
#include "convert/text/text_stream.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

std::string ReadingWhere(const std::string& name) { return "while reading " + name; }

}  // namespace

FileDescriptor OpenTextFileAt(const std::string& path, const std::string& name) {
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
    // A text too long for one reading is what --long is for.
    const std::string hint = size > kMaxTextBytes ? "; --long reads up to " +
                                                        std::to_string(kMaxLongTextBytes >> 30) + " GiB"
                                                  : "";
    throw IllegalFunctionCall(ReadingWhere(name) + " (a text holds " + RangeText(kMinTextBytes, kMaxTextBytes) +
                              " bytes" + hint + ")");
  }
}

namespace {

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
  // The standard alphabet keys ASCII only: every encoding reads its bytes
  // alike, and what is left out is not asked for.
  LeftOutReport left_out;
  return PrepareText(raw, PreparationRules{Alphabet::kStandard, TextEncoding::kCp437}, left_out);
}


std::string ReadTextFrom(int fd, const std::string& name) {
  std::string bytes = ReadAll(fd, name);
  CheckTextSize(bytes.size(), name);
  return bytes;
}

std::string ReadTextFileAt(const std::string& path, const std::string& name) {
  const FileDescriptor file = OpenTextFileAt(path, name);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) throw ErrorStopFromErrno(errno, ReadingWhere(name));
  CheckTextSize(static_cast<std::size_t>(info.st_size), name);
  std::string bytes = ReadAll(file.get(), name);
  CheckTextSize(bytes.size(), name);
  return bytes;
}

}  // namespace morsemid
