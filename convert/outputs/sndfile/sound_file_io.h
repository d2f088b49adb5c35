#pragma once

#include <sndfile.h>

#include <cstdint>
#include <exception>
#include <vector>

#include "convert/files/byte_sink.h"

namespace morsemid {

/// libsndfile's view of an open file: the virtual-I/O callbacks over a file
/// descriptor, so that the audio goes into the output's temporary file and
/// a failing write keeps its errno (a full disk is "Disk full").
///
/// No C++ exception may cross libsndfile's C frames, so a failure is only
/// recorded here and reported as a short count; the caller looks at
/// error() after each libsndfile call and throws from there.
///
/// Writes are gathered into large pieces (libsndfile hands over a few
/// kilobytes at a time); a seek back to patch a header writes the gathered
/// bytes first.
class SoundFileIo {
 public:
  static constexpr std::size_t kBufferSize = 256 * 1024;

  /// Writes through `fd` from its offset 0; the descriptor stays the
  /// caller's. With `stream` the bytes go there instead, in order (a pipe):
  /// a seek anywhere but to the end fails, and a failure the stream throws
  /// is kept for RethrowFailure.
  explicit SoundFileIo(int fd, ByteSink* stream = nullptr);
  SoundFileIo(const SoundFileIo&) = delete;
  SoundFileIo& operator=(const SoundFileIo&) = delete;

  /// The callbacks for sf_open_virtual, with `this` as the user data.
  static SF_VIRTUAL_IO* Callbacks();

  /// Writes what is gathered. False (with error() set) when that fails.
  bool Flush();

  /// From now on every write is accepted and dropped: for closing a
  /// libsndfile handle on the way out of a conversion that has failed,
  /// whose file is about to be removed anyway.
  void Discard() { discarding_ = true; }

  /// The errno of the first failed operation, or 0.
  int error() const { return error_; }
  /// Throws what the stream threw, if it did: it could not cross
  /// libsndfile's C frames when it happened.
  void RethrowFailure() const;
  /// The length of the file, gathered bytes included.
  std::int64_t length() const;

  // The operations behind the callbacks.
  std::int64_t Write(const void* bytes, std::int64_t count);
  std::int64_t Read(void* bytes, std::int64_t count);
  std::int64_t Seek(std::int64_t offset, int whence);
  std::int64_t Tell() const { return position_; }

 private:
  bool WriteOut(const char* bytes, std::size_t count, std::int64_t offset);

  int fd_;
  ByteSink* stream_;
  std::exception_ptr failure_;
  int error_ = 0;
  bool discarding_ = false;
  std::int64_t position_ = 0;
  std::int64_t on_disk_ = 0;  // the file's length on the disk
  std::int64_t buffer_start_ = 0;
  std::vector<char> buffer_;
};

}  // namespace morsemid
