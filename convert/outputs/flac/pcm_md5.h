#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "core/md5.h"

namespace morsemid {

/// The MD5 of 16-bit PCM (its samples as little-endian bytes), computed in
/// order on a thread of its own while the caller renders the next samples:
/// hashing is sequential, and on the caller's thread it would take longer
/// than the rendering itself. Where no thread can be had, it hashes on the
/// caller's. No more than a few parts wait at once (the memory stays
/// bounded).
class PcmMd5 {
 public:
  PcmMd5();
  ~PcmMd5();
  PcmMd5(const PcmMd5&) = delete;
  PcmMd5& operator=(const PcmMd5&) = delete;

  /// Adds the next samples; waits while too many wait to be hashed.
  void Add(std::span<const std::int16_t> samples);
  /// The digest of every sample added.
  Md5::Digest Finish();

 private:
  static void Hash(Md5& md5, std::span<const std::int16_t> samples);
  void Work();
  void Stop();

  static constexpr std::size_t kMostWaiting = 4;

  Md5 md5_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable taken_;
  std::deque<std::vector<std::int16_t>> waiting_;
  bool busy_ = false;  // the thread is hashing a part
  bool stopping_ = false;
  std::thread thread_;  // not joinable: the caller's thread hashes
};

}  // namespace morsemid
