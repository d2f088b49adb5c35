#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/piece_workers.h"
#include "convert/outputs/mp3/mp3_encoder.h"
#include "convert/outputs/encoding/pcm_encoder.h"

namespace morsemid {

struct LameLibrary;

/// The shortest silence, in samples, at which an MP3 recording at `rate`
/// Hz can be cut into pieces that join without a seam: the encoder's delay
/// and end padding and up to one frame.
int Mp3CutSilence(const LameLibrary& lame, int rate, int kbps);

/// An MP3 file encoded in pieces on `jobs` threads, joined into exactly the file one encoder gives:
/// every tone on the same sample, the same length, one set of tags.
///
/// The recording is cut in silence once a piece is long enough (the first
/// a minute, so that a minute of audio or less is one piece, the others a
/// quarter of that): the piece ends where the silence starts, and the next
/// one starts as much later as makes its frames decode from the sample it
/// starts at, given the frames before it (each piece's own encoder delay,
/// end padding and rounding up to whole frames). Each piece starts with a
/// fresh bit reservoir, so its frames follow the ones before as they are.
/// The pieces are encoded by PieceWorkers and their frames written in
/// order as they come back. Where the file has the gapless tag, the
/// first piece's tag is rewritten for the whole file at the end (its
/// frames, bytes, seek table, delay and padding, length and checksums).
class Mp3PieceEncoder : public PcmEncoder {
 public:
  /// `plan` must be tagged, or untagged with the full delay dropped;
  /// `jobs` of 2 or more. Throws PieceWorkers::NoThreads, having written
  /// nothing, where not one thread could be started.
  Mp3PieceEncoder(const LameLibrary& lame, int rate, const Mp3Plan& plan, const std::string& title,
                  EncodedSink& sink, std::string where, int jobs, const std::string& comment = {},
                  const SetTags& set_tags = {});
  ~Mp3PieceEncoder() override;
  Mp3PieceEncoder(const Mp3PieceEncoder&) = delete;
  Mp3PieceEncoder& operator=(const Mp3PieceEncoder&) = delete;

  void Encode(std::span<const std::int16_t> pcm) override;
  void Finish() override;
  /// The bitrate the plan encodes at, raised or not.
  void Describe(AudioSummary& summary) const override;

 private:
  void Cut(std::int64_t end);
  void Submit(std::vector<std::int16_t> samples);
  EncodedPiece EncodePiece(std::span<const std::int16_t> samples, bool first) const;
  void WritePiece(EncodedPiece& piece);
  void WriteTag();
  std::int64_t FramesOf(std::int64_t samples) const;
  void CloseTags();

  const LameLibrary& lame_;
  int rate_;
  Mp3Plan plan_;
  EncodedSink& sink_;
  std::string where_;
  lame_global_flags* tags_ = nullptr;  // only for the ID3 tags
  int encoder_delay_ = 0;
  int frame_ = 0;
  int need_ = 0;

  // The piece being gathered: from sample start_ of the recording.
  std::int64_t position_ = 0;  // the next sample to arrive
  std::int64_t start_ = 0;
  std::int64_t target_ = 0;
  std::int64_t zeros_ = 0;  // silent samples at the end of piece_
  std::vector<std::int16_t> piece_;

  // The whole file's gapless tag, where it has one: written over the
  // first piece's at the end.
  std::int64_t tag_offset_ = 0;
  std::vector<unsigned char> tag_;
  std::int64_t audio_frames_ = 0;  // the frames after the tag
  std::int64_t stream_bytes_ = 0;  // the tag and the frames
  std::uint16_t music_crc_ = 0;    // over the frames after the tag

  // Last: its workers stop before the rest goes.
  std::optional<PieceWorkers> workers_;
};

}  // namespace morsemid
