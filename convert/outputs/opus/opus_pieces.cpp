#include "convert/outputs/opus/opus_pieces.h"

#include <algorithm>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/opus/opus_library.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// The later pieces a fixed number of samples (16 s at 16 kHz, 5 s at
// 48 kHz), so that the pieces out at once stay a few megabytes at any
// rate.
constexpr std::int64_t kPieceSamples = 256 * 1024;

std::int64_t CeilDiv(std::int64_t value, std::int64_t step) { return (value + step - 1) / step; }

}  // namespace

int OpusCutSilence(const OpusPlan& plan) {
  return (kOpusWarmUpFrames + 4) * plan.frame + plan.lookahead;
}

OpusPieceEncoder::OpusPieceEncoder(const OpusLibrary& opus, const OggLibrary& ogg,
                                   const OpusPlan& plan, const std::string& title,
                                   EncodedSink& sink, std::string where, int jobs,
                                   const std::string& comment, const SetTags& set)
    : opus_(opus), plan_(plan), where_(std::move(where)), target_(kOneCoreSeconds * plan.rate) {
  // Started before anything is written: where not even one thread can be
  // had (no room for its stack), the file is encoded on this thread.
  workers_.emplace(
      jobs,
      [this](std::int64_t index, std::vector<std::int16_t> samples) {
        return EncodePiece(index, samples);
      },
      [this](std::int64_t, EncodedPiece& piece) { WritePiece(piece); }, where_, "libopus");
  try {
    pages_.emplace(ogg, OpusHeaderFor(opus, plan, title, comment, set), sink, where_);
  } catch (...) {
    workers_.reset();
    throw;
  }
}

OpusPieceEncoder::~OpusPieceEncoder() { workers_.reset(); }

// The packet the silence that started after `last_sound_` can be cut at:
// its warm-up after the frame a pulse may take (the first with silent
// frames on both sides), after the lookahead of the last mark's packets,
// and the piece at least `target_` long.
std::int64_t OpusPieceEncoder::CutAt() const {
  const std::int64_t frame = plan_.frame;
  const std::int64_t silence = last_sound_ + 1;
  const std::int64_t pulse = last_sound_ < 0 ? -1 : last_sound_ / frame + 2;
  return std::max({pulse + 1 + kOpusWarmUpFrames,
                   CeilDiv(silence + plan_.lookahead, frame) + 1 + kOpusWarmUpFrames,
                   first_packet_ + CeilDiv(target_, frame)});
}

void OpusPieceEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  const std::int64_t frame = plan_.frame;
  std::size_t from = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const std::int64_t here = position_ + static_cast<std::int64_t>(i);
    if (pcm[i] != 0) {
      last_sound_ = here;
      cut_ = -1;
      continue;
    }
    if (cut_ < 0) cut_ = CutAt();
    // The silence reaches through the frame after the cut.
    if (here + 1 != (cut_ + 1) * frame) continue;
    piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(from),
                  pcm.begin() + static_cast<std::ptrdiff_t>(i + 1));
    from = i + 1;
    Cut(cut_, here + 1);
    cut_ = CutAt();
  }
  piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(from), pcm.end());
  position_ += static_cast<std::int64_t>(pcm.size());
  workers_->WriteFinished();
}

void OpusPieceEncoder::Cut(std::int64_t packet, std::int64_t here) {
  // This piece's samples up to where its last packet's sound ends: its
  // encoder then makes its packets to that one (see OpusPacketsFor).
  const std::int64_t start = (first_packet_ - warm_up_) * plan_.frame;
  std::vector<std::int16_t> samples = std::move(piece_);
  samples.resize(static_cast<std::size_t>(packet * plan_.frame - plan_.lookahead - start));
  workers_->Submit(std::move(samples));
  // The next one starts with its warm-up, inside this silence: the zeros
  // gathered past its start are its first samples.
  first_packet_ = packet;
  warm_up_ = kOpusWarmUpFrames;
  target_ = kPieceSamples;
  piece_.assign(static_cast<std::size_t>(here - (packet - warm_up_) * plan_.frame), 0);
}

EncodedPiece OpusPieceEncoder::EncodePiece(std::int64_t index,
                                           std::span<const std::int16_t> samples) const {
  OpusPacketEncoder encoder(opus_, plan_, where_);
  EncodedPiece piece;
  encoder.Encode(samples, piece.bytes, piece.units);
  encoder.EncodeTo(OpusPacketsFor(plan_, static_cast<std::int64_t>(samples.size())), piece.bytes,
                   piece.units);
  if (index > 0) {
    // The warm-up's packets: the stream has them from the piece before.
    std::size_t dropped = 0;
    for (int i = 0; i < kOpusWarmUpFrames; ++i) dropped += piece.units[static_cast<std::size_t>(i)];
    piece.bytes.erase(piece.bytes.begin(), piece.bytes.begin() + static_cast<std::ptrdiff_t>(dropped));
    piece.units.erase(piece.units.begin(), piece.units.begin() + kOpusWarmUpFrames);
  }
  return piece;
}

void OpusPieceEncoder::WritePiece(EncodedPiece& piece) {
  std::size_t at = 0;
  for (const std::uint32_t length : piece.units) {
    pages_->Add(std::span<const unsigned char>(piece.bytes).subspan(at, length));
    at += length;
  }
}

void OpusPieceEncoder::Finish() {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  finished_ = true;
  workers_->Submit(std::move(piece_));
  piece_ = {};
  workers_->Finish();
  pages_->Finish(position_);
}

}  // namespace morsemid
