/*
 * Hashes PCM on a worker thread fed by a short queue. Add copies samples into waiting_, Work takes
 * the parts out in order, and Finish waits for the queue to drain, joins the thread and closes the
 * digest. One mutex guards the queue and both flags; ready_ wakes the worker, taken_ the caller.
 */
#include "convert/outputs/flac/pcm_md5.h"

#include <signal.h>

#include <bit>
#include <system_error>

namespace morsemid {

PcmMd5::PcmMd5() {
  // The thread takes no signals but the faults, as the encoding workers.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
  // A new thread inherits its creator's signal mask, so the mask is set before the thread starts
  // and put back afterwards.
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No room for a thread: the caller's thread hashes.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PcmMd5::~PcmMd5() { Stop(); }

void PcmMd5::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PcmMd5::Hash(Md5& md5, std::span<const std::int16_t> samples) {
  if constexpr (std::endian::native == std::endian::little) {
    md5.Update({reinterpret_cast<const unsigned char*>(samples.data()), samples.size_bytes()});
  } else {
    // The low byte goes first whatever the machine's order: -2 is 0xFFFE and is hashed as FE, FF.
    for (const std::int16_t sample : samples) {
      const auto value = static_cast<std::uint16_t>(sample);
      const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                      static_cast<unsigned char>(value >> 8)};
      md5.Update(bytes);
    }
  }
}

void PcmMd5::Add(std::span<const std::int16_t> samples) {
  if (!thread_.joinable()) {
    Hash(md5_, samples);
    return;
  }
  std::vector<std::int16_t> part(samples.begin(), samples.end());
  {
    std::unique_lock lock(mutex_);
    taken_.wait(lock, [&] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back(std::move(part));
  }
  ready_.notify_one();
}

void PcmMd5::Work() {
  while (true) {
    std::vector<std::int16_t> part;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      // Woken with nothing waiting means stopping; parts still queued are hashed first.
      if (waiting_.empty()) return;
      part = std::move(waiting_.front());
      waiting_.pop_front();
      // Set under the lock that removes the part, or Finish could see an empty queue while the
      // part is still unhashed.
      busy_ = true;
    }
    taken_.notify_all();
    Hash(md5_, part);
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    taken_.notify_all();
  }
}

Md5::Digest PcmMd5::Finish() {
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    taken_.wait(lock, [&] { return waiting_.empty() && !busy_; });
  }
  // Joining the thread makes its last changes to md5_ visible before the digest is read here.
  Stop();
  return md5_.Finish();
}

}  // namespace morsemid
