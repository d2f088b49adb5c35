/*
 * Encodes a stream of samples to MP3 on several threads by cutting it into pieces at long silences
 * and joining the encoded pieces in order. The calling thread finds the cuts, queues the numbered
 * pieces and is the only one to write to the sink; workers take pieces from the queue and leave
 * their bytes under the same number. The queue, the finished bytes, the failure text and the stop
 * flag are shared under one mutex, while positions and piece counts belong to the calling thread.
 * Encode may be called repeatedly, then Finish once to write the last piece and the closing tag.
 */
#include "convert/mp3_pieces.h"

#include <signal.h>

#include <algorithm>

#include "convert/lame_library.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// The first piece a minute long, so that a minute of audio or less is
// encoded on one core; the later ones a quarter of that.
constexpr std::int64_t kFirstPieceSeconds = 60;
constexpr std::int64_t kPieceSeconds = 15;

struct EncoderFigures {
  int delay = 0;
  int frame = 0;
};

// Asks a throwaway encoder, since the figures can be read only after init_params has settled the
// settings. On failure both stay zero, which the constructor detects by the frame size.
EncoderFigures FiguresOf(const LameLibrary& lame, int rate, int kbps) {
  EncoderFigures figures;
  if (lame_global_flags* encoder = OpenMp3Encoder(lame, rate, kbps, false)) {
    if (lame.init_params(encoder) >= 0) {
      figures.delay = lame.get_encoder_delay(encoder);
      figures.frame = lame.get_framesize(encoder);
    }
    lame.close(encoder);
  }
  return figures;
}

std::int64_t RoundUp(std::int64_t value, std::int64_t step) {
  // Integer division does the rounding: 2500 in steps of 1152 gives 3651 / 1152 = 3, so 3456.
  // Exact multiples stay as they are.
  return (value + step - 1) / step * step;
}

}  // namespace

int Mp3CutSilence(const LameLibrary& lame, int rate, int kbps) {
  const EncoderFigures figures = FiguresOf(lame, rate, kbps);
  // A piece's frames run past its last sound by at most the delay, the end padding and one sample
  // less than a frame of rounding. A silence this long therefore always reaches past the start of
  // the next piece.
  return figures.delay + kLameEndPadding + figures.frame;
}

Mp3PieceEncoder::Mp3PieceEncoder(const LameLibrary& lame, int rate, const Mp3Plan& plan,
                                 const std::string& title, EncodedSink& sink, std::string where,
                                 int jobs)
    : lame_(lame), rate_(rate), plan_(plan), sink_(sink), where_(std::move(where)) {
  const EncoderFigures figures = FiguresOf(lame, rate, plan.bitrate_kbps);
  encoder_delay_ = figures.delay;
  frame_ = figures.frame;
  need_ = Mp3CutSilence(lame, rate, plan.bitrate_kbps);
  if (frame_ <= 0) throw ErrorStop("Device I/O error", where_ + " (libmp3lame: settings)");
  start_ = plan.dropped;
  target_ = kFirstPieceSeconds * rate;
  // With 4 jobs, 6 pieces may be out, so there is work waiting while finished pieces are being
  // written.
  most_in_flight_ = static_cast<std::size_t>(jobs) + 2;

  // This encoder gets no samples. It supplies the tags, and stays open until Finish because the
  // closing tag comes from it too.
  tags_ = OpenMp3Encoder(lame, rate, plan.bitrate_kbps, false);
  if (tags_ == nullptr) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
  lame.tag_init(tags_);
  if (!title.empty()) lame.tag_set_title(tags_, title.c_str());
  if (lame.init_params(tags_) < 0) {
    lame.close(tags_);
    throw ErrorStop("Device I/O error", where_ + " (libmp3lame: settings)");
  }
  // The call with no buffer only returns the size needed. The tag must reach the sink before any
  // piece does.
  const std::size_t size = lame.get_id3v2_tag(tags_, nullptr, 0);
  std::vector<unsigned char> tag(size);
  if (size > 0 && lame.get_id3v2_tag(tags_, tag.data(), tag.size()) == size) sink_.Append(tag);

  // The workers take no signals: they reach the main thread, which acts on
  // them between blocks.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // A constructor that throws gets no destructor call, so the threads already started must be
    // joined here.
    Stop();
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

Mp3PieceEncoder::~Mp3PieceEncoder() { Stop(); }

// Can run again after Finish or an earlier call: the worker list is emptied and the tag encoder's
// pointer cleared. A worker in the middle of a piece completes it before it is joined.
void Mp3PieceEncoder::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Pieces not yet taken are no longer wanted.
    queue_.clear();
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
  if (tags_ != nullptr) lame_.close(tags_);
  tags_ = nullptr;
}

void Mp3PieceEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (tags_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  // Index of the first sample in this block not yet copied to the piece or skipped.
  std::size_t from = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (position_ + static_cast<std::int64_t>(i) < start_) {
      // Silence between two pieces, or the delay left out at the start.
      from = i + 1;
      continue;
    }
    zeros_ = pcm[i] == 0 ? zeros_ + 1 : 0;
    // Equality tests a run of zeros once, at the sample where it becomes long enough. If the piece
    // is still too short then, it continues through this silence.
    if (zeros_ != need_) continue;
    const std::int64_t here = position_ + static_cast<std::int64_t>(i) + 1;
    // The cut lies where the silence began, so the piece ends with its last sound.
    const std::int64_t end = here - zeros_;
    if (end - start_ < target_) continue;
    piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(from),
                  pcm.begin() + static_cast<std::ptrdiff_t>(i + 1));
    from = i + 1;
    Cut(end);
    // The new piece starts inside this silence: the zeros gathered past
    // its start are its first samples.
    const std::int64_t kept = std::max<std::int64_t>(here - start_, 0);
    piece_.assign(static_cast<std::size_t>(kept), 0);
    // The run is counted from the new start only. Should it reach the needed length again, the end
    // equals the start and the target length rejects an empty piece.
    zeros_ = kept;
  }
  piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(std::min(from, pcm.size())),
                pcm.end());
  position_ += static_cast<std::int64_t>(pcm.size());
  // Writing between blocks also brings a worker's failure to the caller early.
  WriteFinished(false);
}

void Mp3PieceEncoder::Cut(std::int64_t end) {
  std::vector<std::int16_t> samples = std::move(piece_);
  // Drops the silence gathered after the cut; the encoder's own padding takes its place.
  samples.resize(static_cast<std::size_t>(end - start_));
  // The frames of this piece: its delay, its samples and at least the end
  // padding, in whole frames. The next piece's first sample must decode
  // right after them, its own delay (encoder and decoder) later.
  const std::int64_t frames_length =
      RoundUp(encoder_delay_ + static_cast<std::int64_t>(samples.size()) + kLameEndPadding, frame_);
  start_ += frames_length;
  target_ = kPieceSeconds * rate_;
  piece_ = {};
  Submit(std::move(samples));
}

void Mp3PieceEncoder::Submit(std::vector<std::int16_t> samples) {
  {
    std::unique_lock lock(mutex_);
    // The number fixes the piece's place in the output, whichever worker finishes first.
    queue_.push_back({handed_out_++, std::move(samples)});
  }
  work_ready_.notify_one();
  // Memory stays bounded: wait while too many pieces are out.
  while (static_cast<std::size_t>(handed_out_ - written_) > most_in_flight_) {
    std::unique_lock lock(mutex_);
    // Waits for the oldest unwritten piece in particular, as later ones can't be written before
    // it. A failure also ends the wait, and WriteFinished then throws it.
    piece_done_.wait(lock, [&] { return done_.count(written_) > 0 || !failure_.empty(); });
    lock.unlock();
    WriteFinished(false);
  }
}

// Writes finished pieces strictly in order. Without `all` it stops at the first one not ready;
// with it, it waits for each until none is left.
void Mp3PieceEncoder::WriteFinished(bool all) {
  while (written_ < handed_out_) {
    std::vector<unsigned char> bytes;
    {
      std::unique_lock lock(mutex_);
      if (all) {
        piece_done_.wait(lock, [&] { return done_.count(written_) > 0 || !failure_.empty(); });
      }
      if (!failure_.empty()) throw ErrorStop("Device I/O error", where_ + " (" + failure_ + ")");
      const auto found = done_.find(written_);
      if (found == done_.end()) return;
      bytes = std::move(found->second);
      done_.erase(found);
    }
    // Appended with the mutex released, so a slow sink doesn't hold up the workers.
    sink_.Append(bytes);
    ++written_;
  }
}

void Mp3PieceEncoder::Work() {
  while (true) {
    Piece piece;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait can only mean stopping.
      if (queue_.empty()) return;
      piece = std::move(queue_.front());
      queue_.pop_front();
    }
    std::vector<unsigned char> bytes;
    std::string failure;
    try {
      bytes = EncodePiece(piece.samples);
    } catch (const std::exception& error) {
      // An exception leaving a thread would end the program, so its text is handed to the calling
      // thread instead.
      failure = error.what();
    }
    // Frees the samples before the result is stored, to keep memory down.
    piece.samples = {};
    {
      std::lock_guard lock(mutex_);
      if (!failure.empty()) {
        // Only the first failure is kept for the report.
        if (failure_.empty()) failure_ = failure;
      } else {
        done_[piece.index] = std::move(bytes);
      }
    }
    piece_done_.notify_all();
  }
}

// Each piece gets its own encoder and shares no encoding state with the others, so several workers
// can run this at once.
std::vector<unsigned char> Mp3PieceEncoder::EncodePiece(
    std::span<const std::int16_t> samples) const {
  lame_global_flags* encoder = OpenMp3Encoder(lame_, rate_, plan_.bitrate_kbps, false);
  if (encoder == nullptr) throw std::runtime_error("libmp3lame: out of memory");
  // Room for LAME's worst case of 1.25 bytes a sample plus 7200: 720000 samples get 916384 bytes.
  std::vector<unsigned char> bytes(samples.size() + samples.size() / 4 + 16 * 1024);
  // A negative result here skips both encoding and flushing, and is thrown once the encoder is
  // closed.
  int got = lame_.init_params(encoder);
  std::size_t length = 0;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; got >= 0 && at < samples.size(); at += kChunk) {
    const std::size_t count = std::min(kChunk, samples.size() - at);
    got = lame_.encode_buffer(encoder, samples.data() + at, nullptr, static_cast<int>(count),
                              bytes.data() + length, static_cast<int>(bytes.size() - length));
    if (got > 0) length += static_cast<std::size_t>(got);
  }
  if (got >= 0) {
    // The encoder still holds samples back; flushing pads and emits the last frames.
    got =
        lame_.encode_flush(encoder, bytes.data() + length, static_cast<int>(bytes.size() - length));
    if (got > 0) length += static_cast<std::size_t>(got);
  }
  lame_.close(encoder);
  if (got < 0) throw std::runtime_error("libmp3lame: error " + std::to_string(got));
  bytes.resize(length);
  return bytes;
}

void Mp3PieceEncoder::Finish() {
  if (tags_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  // The last piece leaves out the closing silence its end padding would
  // push past a whole frame (as one encoder does).
  const std::int64_t held = kLameEndPadding - kMp3DecoderDelay;
  // Zero when the stream ended before the piece's start, as with input shorter than the part
  // dropped at the beginning.
  const std::int64_t keep = std::max<std::int64_t>(position_ - start_ - held, 0);
  piece_.resize(static_cast<std::size_t>(
      std::min<std::int64_t>(keep, static_cast<std::int64_t>(piece_.size()))));
  Submit(std::move(piece_));
  piece_ = {};
  // Every piece must be out first, because an ID3v1 tag is the last 128 bytes of a file.
  WriteFinished(true);
  std::vector<unsigned char> tag(128);
  const std::size_t size = lame_.get_id3v1_tag(tags_, tag.data(), tag.size());
  if (size > 0 && size <= tag.size()) sink_.Append(std::span<const unsigned char>(tag).first(size));
  lame_.close(tags_);
  tags_ = nullptr;
}

}  // namespace morsemid
