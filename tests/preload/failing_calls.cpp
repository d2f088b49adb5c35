// A library the end-to-end tests preload into the program (LD_PRELOAD) to
// make one of the calls that put a file in place fail on purpose, and to
// note those calls in their order:
//
//   MORSEMID_FAIL_CALL=NAME  fsync, fdatasync, rename, renameat, renameat2
//                            or linkat: that call fails
//   MORSEMID_FAIL_AT=N       its Nth call in the process fails (1 by
//                            default; 0: every one)
//   MORSEMID_FAIL_ERRNO=E    with errno E (EIO by default)
//   MORSEMID_CALL_LOG=FILE   each call appends a line to FILE: its name, the
//                            inode of the file it syncs, renames or links,
//                            its names, and "ok", "error" or "made-to-fail"
//
// Without these variables every call goes through untouched.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<int> calls_of_failing{0};

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Whether this call of `name` is the one made to fail; counts it if it is
// the failing call's.
bool MadeToFail(const char* name) {
  const char* failing = Variable("MORSEMID_FAIL_CALL");
  if (failing == nullptr || std::strcmp(failing, name) != 0) return false;
  const char* at = Variable("MORSEMID_FAIL_AT");
  const int which = at != nullptr ? std::atoi(at) : 1;
  const int call = ++calls_of_failing;
  return which == 0 || call == which;
}

int FailureErrno() {
  const char* value = Variable("MORSEMID_FAIL_ERRNO");
  return value != nullptr ? std::atoi(value) : EIO;
}

std::string InodeOf(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return "?";
  return std::to_string(status.st_ino);
}

std::string InodeAt(int dir, const char* path, int flags) {
  struct stat status {};
  if (fstatat(dir, path, &status, flags) != 0) return "?";
  return std::to_string(status.st_ino);
}

// Appends "name inode details outcome" to the log, keeping errno.
void Note(const char* name, const std::string& inode, const std::string& details,
          const char* outcome) {
  const char* log = Variable("MORSEMID_CALL_LOG");
  if (log == nullptr) return;
  const int saved = errno;
  const std::string line = std::string(name) + " " + inode + " " + details + " " + outcome + "\n";
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
  }
  errno = saved;
}

const char* Outcome(int result) { return result == 0 ? "ok" : "error"; }

// Runs `call` unless it is the one made to fail, notes it, and returns its
// result (or -1 with the chosen errno).
template <typename Call>
int Intercepted(const char* name, const std::string& inode, const std::string& details,
                Call call) {
  if (MadeToFail(name)) {
    Note(name, inode, details, "made-to-fail");
    errno = FailureErrno();
    return -1;
  }
  const int result = call();
  Note(name, inode, details, Outcome(result));
  return result;
}

std::string Names(const char* from, const char* to) {
  return std::string(from) + " " + to;
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  return Intercepted("fsync", InodeOf(fd), "-", [&] { return next(fd); });
}

int fdatasync(int fd) {
  static const auto next = Next<int (*)(int)>("fdatasync");
  return Intercepted("fdatasync", InodeOf(fd), "-", [&] { return next(fd); });
}

int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return Intercepted("rename", InodeAt(AT_FDCWD, from, AT_SYMLINK_NOFOLLOW), Names(from, to),
                     [&] { return next(from, to); });
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return Intercepted("renameat", InodeAt(from_dir, from, AT_SYMLINK_NOFOLLOW), Names(from, to),
                     [&] { return next(from_dir, from, to_dir, to); });
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  static const auto next =
      Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return Intercepted("renameat2", InodeAt(from_dir, from, AT_SYMLINK_NOFOLLOW), Names(from, to),
                     [&] { return next(from_dir, from, to_dir, to, flags); });
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  // An empty name links the descriptor itself.
  const std::string inode = (flags & AT_EMPTY_PATH) != 0 && *from == '\0'
                                ? InodeOf(from_dir)
                                : InodeAt(from_dir, from, (flags & AT_SYMLINK_FOLLOW) != 0 ? 0 : AT_SYMLINK_NOFOLLOW);
  return Intercepted("linkat", inode, Names(*from == '\0' ? "-" : from, to),
                     [&] { return next(from_dir, from, to_dir, to, flags); });
}

}  // extern "C"
