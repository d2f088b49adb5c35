#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/encoding/piece_workers.h"
#include "convert/outputs/flac/flac_frames.h"
#include "convert/outputs/flac/flac_stream.h"
#include "convert/outputs/flac/pcm_md5.h"

namespace morsemid {

struct FlacLibrary;

/// A FLAC file encoded in pieces on `jobs` threads, joined into exactly the
/// file one encoder gives: the same metadata, the same frames, byte for
/// byte.
///
/// FLAC frames are independent of each other, so the recording is cut
/// anywhere at a multiple of the block size (the first piece about a
/// minute, so that a minute of audio or less is one piece; the others a
/// fixed number of blocks, a few seconds), and only the last frame of the
/// file is short. Each piece is encoded by a libFLAC encoder of its own; a
/// worker then gives each frame its number in the whole file (with its
/// CRC-8 and CRC-16). The first piece's metadata opens the file, and
/// STREAMINFO is written over at the end: the frame sizes, the length, and
/// the MD5 of the whole PCM, computed in order on a thread of its own.
class FlacPieceEncoder : public PcmEncoder {
 public:
  /// Throws PieceWorkers::NoThreads when not one worker could be started
  /// (nothing is written then).
  FlacPieceEncoder(const FlacLibrary& flac, int rate, std::string title, EncodedSink& sink,
                   std::string where, int jobs, std::string comment = {}, SetTags set = {});
  ~FlacPieceEncoder() override;
  FlacPieceEncoder(const FlacPieceEncoder&) = delete;
  FlacPieceEncoder& operator=(const FlacPieceEncoder&) = delete;

  void Encode(std::span<const std::int16_t> pcm) override;
  void Finish() override;

  /// The samples of the first piece and of each later one at `rate` Hz:
  /// whole blocks.
  static std::int64_t FirstPieceSamples(int rate);
  static constexpr std::int64_t kPieceSamples = 64 * std::int64_t{kFlacBlockSize};

 private:
  EncodedPiece EncodePiece(std::int64_t index, std::vector<std::int16_t> samples) const;
  void WritePiece(std::int64_t index, EncodedPiece& piece);
  void Cut();

  const FlacLibrary& flac_;
  int rate_;
  std::string title_;
  std::string comment_;
  SetTags set_;
  EncodedSink& sink_;
  std::string where_;
  PcmMd5 md5_;  // of the whole PCM, piece by piece in order
  std::vector<std::int16_t> piece_;  // the piece being gathered
  std::size_t target_ = 0;           // its length when whole
  FlacStreamInfo info_;
  bool finished_ = false;
  // Last: its workers call EncodePiece until it is gone.
  std::unique_ptr<PieceWorkers> workers_;
};

}  // namespace morsemid
