#include "convert/outputs/flac/flac_pieces.h"

#include <algorithm>
#include <stdexcept>

#include "convert/outputs/flac/flac_encoder.h"
#include "convert/outputs/flac/flac_library.h"
#include "convert/outputs/flac/flac_stream.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

constexpr std::int64_t kFirstPieceSeconds = 60;

// A piece's frame number of its first frame in the whole file.
std::uint32_t FirstFrameOf(std::int64_t index, std::int64_t first_piece) {
  if (index == 0) return 0;
  const std::int64_t before = first_piece + (index - 1) * FlacPieceEncoder::kPieceSamples;
  return static_cast<std::uint32_t>(before / kFlacBlockSize);
}

// What a piece's libFLAC encoder writes: the first piece's metadata (the
// file's), and every frame, with its length.
class PieceCollector : public FlacStreamSink {
 public:
  PieceCollector(EncodedPiece& piece, bool metadata) : piece_(piece), metadata_(metadata) {}
  void Write(std::span<const unsigned char> bytes, std::uint32_t samples) override {
    if (samples == 0) {
      if (metadata_) piece_.extra.insert(piece_.extra.end(), bytes.begin(), bytes.end());
      return;
    }
    piece_.bytes.insert(piece_.bytes.end(), bytes.begin(), bytes.end());
    piece_.units.push_back(static_cast<std::uint32_t>(bytes.size()));
  }

 private:
  EncodedPiece& piece_;
  bool metadata_;
};

}  // namespace

std::int64_t FlacPieceEncoder::FirstPieceSamples(int rate) {
  const std::int64_t minute = kFirstPieceSeconds * rate;
  return (minute + kFlacBlockSize - 1) / kFlacBlockSize * kFlacBlockSize;
}

FlacPieceEncoder::FlacPieceEncoder(const FlacLibrary& flac, int rate, std::string title,
                                   EncodedSink& sink, std::string where, int jobs,
                                   std::string comment, SetTags set)
    : flac_(flac),
      rate_(rate),
      title_(std::move(title)),
      comment_(std::move(comment)),
      set_(std::move(set)),
      sink_(sink),
      where_(std::move(where)) {
  target_ = static_cast<std::size_t>(FirstPieceSamples(rate));
  info_.min_block = kFlacBlockSize;
  info_.max_block = kFlacBlockSize;
  // As libFLAC starts it, and leaves it for a stream without frames: the
  // largest 24 bits hold.
  info_.min_frame = 0xFFFFFF;
  info_.sample_rate = static_cast<std::uint32_t>(rate);
  workers_ = std::make_unique<PieceWorkers>(
      jobs,
      [this](std::int64_t index, std::vector<std::int16_t> samples) {
        return EncodePiece(index, std::move(samples));
      },
      [this](std::int64_t index, EncodedPiece& piece) { WritePiece(index, piece); }, where_,
      "libFLAC");
}

FlacPieceEncoder::~FlacPieceEncoder() = default;

EncodedPiece FlacPieceEncoder::EncodePiece(std::int64_t index,
                                           std::vector<std::int16_t> samples) const {
  EncodedPiece encoded;
  // Frames of a keyed tone take well under half the PCM's bytes.
  encoded.bytes.reserve(samples.size());
  PieceCollector collector(encoded, index == 0);
  try {
    // Its own MD5 goes unused: the file's is of the whole PCM.
    FlacStream stream(flac_, rate_, title_, collector, comment_, set_);
    stream.Process(samples);
    samples = {};
    stream.Finish();
  } catch (const FlacFailure& failure) {
    throw std::runtime_error("libFLAC: " + failure.what);
  }
  // Each frame numbered in the whole file, into a buffer of its own: a
  // number may take more bytes than the piece's own.
  std::vector<unsigned char> renumbered;
  renumbered.reserve(encoded.bytes.size() + encoded.units.size() * 6);
  std::uint32_t number = FirstFrameOf(index, FirstPieceSamples(rate_));
  std::size_t at = 0;
  for (std::uint32_t& unit : encoded.units) {
    const std::size_t length = AppendRenumberedFlacFrame(
        std::span(encoded.bytes).subspan(at, unit), number++, renumbered);
    if (length == 0) throw std::runtime_error("libFLAC: a frame of an unexpected form");
    at += unit;
    unit = static_cast<std::uint32_t>(length);
  }
  encoded.bytes = std::move(renumbered);
  return encoded;
}

void FlacPieceEncoder::WritePiece(std::int64_t index, EncodedPiece& piece) {
  if (index == 0) {
    // "fLaC", then STREAMINFO (a 4-byte header and 34 bytes) first: the
    // block written over at the end.
    const std::vector<unsigned char>& head = piece.extra;
    if (head.size() < kFlacStreamInfoOffset + 34 || head[0] != 'f' || head[1] != 'L' ||
        head[2] != 'a' || head[3] != 'C' || (head[4] & 0x7F) != 0) {
      throw ErrorStop("Device I/O error", where_ + " (libFLAC: metadata of an unexpected form)");
    }
    sink_.Append(head);
  }
  for (const std::uint32_t unit : piece.units) {
    info_.min_frame = std::min(info_.min_frame, unit);
    info_.max_frame = std::max(info_.max_frame, unit);
  }
  sink_.Append(piece.bytes);
}

void FlacPieceEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  info_.total_samples += pcm.size();
  while (!pcm.empty()) {
    if (piece_.capacity() < target_) piece_.reserve(target_);
    const std::size_t take = std::min(pcm.size(), target_ - piece_.size());
    piece_.insert(piece_.end(), pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(take));
    pcm = pcm.subspan(take);
    if (piece_.size() == target_) Cut();
  }
  workers_->WriteFinished();
}

void FlacPieceEncoder::Cut() {
  md5_.Add(piece_);
  workers_->Submit(std::move(piece_));
  piece_ = {};
  target_ = static_cast<std::size_t>(kPieceSamples);
}

void FlacPieceEncoder::Finish() {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  finished_ = true;
  // The last piece, short; or the only one, empty, for the metadata.
  if (!piece_.empty() || workers_->submitted() == 0) Cut();
  workers_->Finish();
  info_.md5 = md5_.Finish();
  sink_.WriteAt(kFlacStreamInfoOffset, FlacStreamInfoBytes(info_));
}

}  // namespace morsemid
