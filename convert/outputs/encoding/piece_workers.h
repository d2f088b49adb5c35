#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morsemid {

/// What a worker made of one piece of the recording.
struct EncodedPiece {
  /// The piece's frames or packets, one after another.
  std::vector<unsigned char> bytes;
  /// Where the codec needs them: the length of each frame or packet.
  std::vector<std::uint32_t> units;
  /// What else a codec keeps of a piece (MP3: the first piece's gapless tag).
  std::vector<unsigned char> extra;
};

/// Threads that encode the pieces of a recording at once and hand them
/// back in order: the caller cuts the recording and submits the pieces,
/// one after another; each is encoded on whichever worker is free, and
/// written, on the caller's thread, as soon as it and every piece before
/// it are back. No more pieces are out at once than keep the memory
/// bounded (two more than the workers), whatever the length.
///
/// The workers take no signals: those reach the caller's thread, which acts
/// on them between blocks. A worker's failure comes back on the caller's
/// thread as an ErrorStop: the worker's own, "Out of memory" for
/// std::bad_alloc, "Device I/O error" naming what failed for anything else.
class PieceWorkers {
 public:
  /// Not even one thread could be started: nothing has been encoded, and
  /// the recording can be encoded on the caller's thread instead.
  struct NoThreads {};

  /// Runs on a worker: encodes piece `index` (0, 1, ...).
  using EncodeFn = std::function<EncodedPiece(std::int64_t index, std::vector<std::int16_t> samples)>;
  /// Runs on the caller's thread, for each piece in order.
  using WriteFn = std::function<void(std::int64_t index, EncodedPiece& piece)>;

  /// Starts up to `jobs` workers (as many as can be had). `where` ("while
  /// writing NAME") and `library` (the codec's) go into the error stops.
  PieceWorkers(int jobs, EncodeFn encode, WriteFn write, std::string where, std::string library);
  /// Stops the workers; pieces not yet taken are dropped.
  ~PieceWorkers();
  PieceWorkers(const PieceWorkers&) = delete;
  PieceWorkers& operator=(const PieceWorkers&) = delete;

  /// Hands out the next piece, writes what is back, and waits while too
  /// many pieces are out.
  void Submit(std::vector<std::int16_t> samples);
  /// Writes the pieces that are back, in order, without waiting.
  void WriteFinished() { Write(false); }
  /// Waits for every piece handed out and writes them.
  void Finish() { Write(true); }

  /// The pieces handed out so far.
  std::int64_t submitted() const { return handed_out_; }

 private:
  struct Piece {
    std::int64_t index = 0;
    std::vector<std::int16_t> samples;
  };

  void Stop();
  void Write(bool all);
  void Work();

  EncodeFn encode_;
  WriteFn write_;
  std::string where_;
  std::string library_;
  std::size_t most_in_flight_ = 0;
  std::int64_t handed_out_ = 0;
  std::int64_t written_ = 0;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable piece_done_;
  std::deque<Piece> queue_;
  std::map<std::int64_t, EncodedPiece> done_;
  std::string failure_;
  std::exception_ptr stop_;
  bool out_of_memory_ = false;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace morsemid
