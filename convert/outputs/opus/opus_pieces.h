#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/encoding/piece_workers.h"
#include "convert/outputs/opus/ogg_opus_pages.h"
#include "convert/outputs/opus/opus_encoder.h"

namespace morsemid {

struct OpusLibrary;
struct OggLibrary;

/// The frames of silence a piece's fresh encoder is given before its first
/// packet, whose packets are dropped: enough for its state to settle on
/// silence as the encoder of the whole recording has.
inline constexpr int kOpusWarmUpFrames = 2;

/// The shortest silence, in samples, that an Opus recording can be cut in:
/// the rest of the frame the last mark ends in, the frame before the pulse
/// that may follow a mark and the pulse's own, the warm-up, the frame after
/// the seam and the lookahead.
int OpusCutSilence(const OpusPlan& plan);

/// An Ogg Opus file encoded in pieces on `jobs` threads, joined into one
/// logical stream that decodes as the one encoder's does: every tone on the
/// same sample, the same length, one set of headers.
///
/// The stream's packet m is the sound of the input's samples from
/// m F - D on (F the samples of a packet, D the lookahead). A piece whose
/// packets start at packet M is encoded by a fresh encoder fed from sample
/// (M - w) F, w frames of silence before its first packet, and its first w
/// packets dropped, so that its packets take their places in the stream.
/// The recording is cut only in silence long enough that the warm-up and
/// the seam are silent (the middle of a long enough gap), once a piece is
/// long enough (the first a minute, so that a minute of audio or less is
/// one piece). The pieces are encoded by PieceWorkers; their packets are
/// laid out in pages in order, on the caller's thread, as they come back.
class OpusPieceEncoder : public PcmEncoder {
 public:
  /// `jobs` of 2 or more. Throws PieceWorkers::NoThreads, having written
  /// nothing, where not one thread could be started.
  OpusPieceEncoder(const OpusLibrary& opus, const OggLibrary& ogg, const OpusPlan& plan,
                   const std::string& title, EncodedSink& sink, std::string where, int jobs,
                   const std::string& comment = {}, const SetTags& set = {});
  ~OpusPieceEncoder() override;
  OpusPieceEncoder(const OpusPieceEncoder&) = delete;
  OpusPieceEncoder& operator=(const OpusPieceEncoder&) = delete;

  void Encode(std::span<const std::int16_t> pcm) override;
  void Finish() override;

 private:
  std::int64_t CutAt() const;
  void Cut(std::int64_t packet, std::int64_t here);
  EncodedPiece EncodePiece(std::int64_t index, std::span<const std::int16_t> samples) const;
  void WritePiece(EncodedPiece& piece);

  const OpusLibrary& opus_;
  OpusPlan plan_;
  std::string where_;
  std::optional<OggOpusPages> pages_;  // once the workers are there
  bool finished_ = false;

  // The piece being gathered: its packets from first_packet_ on, its
  // samples from `warm_up_` frames before that packet's.
  std::int64_t position_ = 0;    // the next sample to arrive
  std::int64_t last_sound_ = -1;  // the last sample that was not zero
  std::int64_t first_packet_ = 0;
  std::int64_t warm_up_ = 0;
  std::int64_t target_ = 0;  // the piece's least length, in samples
  std::int64_t cut_ = -1;    // the packet the silence so far can be cut at, or -1
  std::vector<std::int16_t> piece_;

  // Last: its workers stop before the rest goes.
  std::optional<PieceWorkers> workers_;
};

}  // namespace morsemid
