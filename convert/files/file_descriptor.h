#pragma once

namespace morsemid {

/// An open file descriptor, closed when it goes out of scope. Close() is
/// for the paths that must know whether closing worked (a file being
/// written); the destructor is for unwinding, where nothing can be done.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Gives up ownership without closing.
  int Release();
  /// Closes now: 0, or the errno of a failed close. The descriptor is gone
  /// either way.
  int Close();

 private:
  int fd_ = -1;
};

}  // namespace morsemid
