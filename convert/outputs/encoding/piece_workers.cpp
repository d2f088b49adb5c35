#include "convert/outputs/encoding/piece_workers.h"

#include <malloc.h>
#include <signal.h>

#include <exception>
#include <new>
#include <system_error>

#include "core/error_stop.h"

namespace morsemid {
namespace {

// Blocks from this size up are mapped on their own and given back when
// freed.
constexpr int kMappedBlockBytes = 64 * 1024;

}  // namespace

PieceWorkers::PieceWorkers(int jobs, EncodeFn encode, WriteFn write, std::string where,
                           std::string library)
    : encode_(std::move(encode)),
      write_(std::move(write)),
      where_(std::move(where)),
      library_(std::move(library)) {
  // The pieces' samples and frames, hundreds of KiB each and often freed on
  // another thread than the one that made them, are mapped and unmapped
  // each on its own. Left to the allocator, whose threshold for that rises
  // to the largest block freed, they come from the threads' heaps, which
  // keep what is freed in pieces too small to reuse: the peak memory grew
  // with the recording's length (at --jobs 24, MP3 from 38 to 47 MiB
  // between a 4 000-byte and a 256 KiB text; so it stays at 23 MiB).
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  mallopt(M_TRIM_THRESHOLD, 2 * kMappedBlockBytes);
  // The workers take no signals: they reach the caller's thread, which
  // acts on them between blocks. A fault of a worker's own (a crash inside
  // the encoder) still reaches the handler that cleans up: a blocked fault
  // would end the program unseen.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  for (int i = 0; i < jobs; ++i) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // as many threads as could be had
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (workers_.empty()) throw NoThreads();
  most_in_flight_ = workers_.size() + 2;
}

PieceWorkers::~PieceWorkers() { Stop(); }

void PieceWorkers::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void PieceWorkers::Submit(std::vector<std::int16_t> samples) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({handed_out_++, std::move(samples)});
  }
  work_ready_.notify_one();
  Write(false);
  // Memory stays bounded: wait while too many pieces are out.
  while (static_cast<std::size_t>(handed_out_ - written_) > most_in_flight_) {
    {
      std::unique_lock lock(mutex_);
      piece_done_.wait(lock, [&] { return done_.count(written_) > 0 || !failure_.empty(); });
    }
    Write(false);
  }
}

void PieceWorkers::Write(bool all) {
  while (written_ < handed_out_) {
    EncodedPiece piece;
    {
      std::unique_lock lock(mutex_);
      if (all) {
        piece_done_.wait(lock, [&] { return done_.count(written_) > 0 || !failure_.empty(); });
      }
      if (stop_) std::rethrow_exception(stop_);
      if (out_of_memory_) throw ErrorStop("Out of memory", where_ + " (" + library_ + ")");
      if (!failure_.empty()) throw ErrorStop("Device I/O error", where_ + " (" + failure_ + ")");
      const auto found = done_.find(written_);
      if (found == done_.end()) return;
      piece = std::move(found->second);
      done_.erase(found);
    }
    write_(written_, piece);
    ++written_;
  }
}

void PieceWorkers::Work() {
  while (true) {
    Piece piece;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      piece = std::move(queue_.front());
      queue_.pop_front();
    }
    EncodedPiece encoded;
    std::string failure;
    bool out_of_memory = false;
    std::exception_ptr stop;
    try {
      encoded = encode_(piece.index, std::move(piece.samples));
    } catch (const ErrorStop& error) {
      // A stop of the worker's own ("Disk full" ...) says it all.
      stop = std::current_exception();
      failure = error.what();
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
      failure = "out of memory";
    } catch (const std::exception& error) {
      failure = error.what();
      if (failure.empty()) failure = library_;
    }
    {
      std::lock_guard lock(mutex_);
      if (!failure.empty()) {
        if (failure_.empty()) {
          failure_ = failure;
          out_of_memory_ = out_of_memory;
          stop_ = stop;
        }
      } else {
        done_[piece.index] = std::move(encoded);
      }
    }
    piece_done_.notify_all();
  }
}

}  // namespace morsemid
