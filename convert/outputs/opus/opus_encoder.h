#pragma once

#include <opus/opus.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/opus/ogg_opus_pages.h"

namespace morsemid {

struct OpusLibrary;
struct OggLibrary;

/// How an Ogg Opus file is encoded.
struct OpusPlan {
  int rate = 0;
  /// The samples of one packet at `rate`: 20 ms.
  int frame = 0;
  /// The encoder's lookahead at `rate`: decoded, every packet's sound is
  /// this much later than the input it was made from.
  int lookahead = 0;
  /// The bitrate the encoder is set to, in bit/s: the one asked for less
  /// what the Ogg pages add around the packets.
  int encoder_bps = 0;
  int complexity = 0;
};

/// The plan for `kbps` at `rate` Hz (one of Opus's rates).
OpusPlan PlanOpus(const OpusLibrary& opus, int rate, int kbps);

/// The packets a recording of `samples` samples takes: enough that the
/// last one's sound, after the lookahead, reaches past the last sample.
std::int64_t OpusPacketsFor(const OpusPlan& plan, std::int64_t samples);

/// The stream's headers for `plan` and `title`.
OggOpusHeader OpusHeaderFor(const OpusLibrary& opus, const OpusPlan& plan,
                            const std::string& title, const std::string& comment = {},
                            const SetTags& set = {});

/// Packets encoded from samples, given (from the recording's start, or
/// from silence before a piece) in any blocks; each packet's bytes are
/// appended to `bytes` and its length to `lengths`.
///
/// Two things stand between libopus and a decoded file without DC:
/// - libopus high-passes its input at 3 Hz (a one-pole filter) before
///   coding it. Each mark has no DC, but the filter turns a hard-edged one
///   into the mark plus a slow tail into the silence after it, whose
///   opposite lies under the loud tone; the codec keeps the tail and loses
///   much of its opposite. The samples are handed over through the filter's
///   inverse (the recording plus what the filter takes away, which comes
///   back to zero after every mark), so that what libopus codes is the
///   recording.
/// - Its coding of a hard edge still leaves a small DC under each mark
///   (the decoder's de-emphasis lifts the lowest frequencies sixfold), and
///   over a long text of the same signs the errors add up. Each packet is
///   decoded as a player would, the sum of the decoded samples kept against
///   the recording's, and the first silent frame after each mark (silent
///   frames on both sides) is given a smooth pulse that takes the sum back
///   to zero: a raised cosine over the 20 ms frame, its sound below about
///   100 Hz, its peak 128 LSB (-48 dBFS) at most.
/// Measured with libopus 1.3.1 at --rise 0 on a 37-minute text at 16 kHz,
/// 32 kbit/s: the whole file's DC was -5.0 to +0.2 LSB (by complexity) with
/// neither, -4.3 to +0.8 with the inverse alone, under 0.01 with both. The
/// decoding takes about as long as the encoding at complexity 0.
class OpusPacketEncoder {
 public:
  OpusPacketEncoder(const OpusLibrary& opus, const OpusPlan& plan, std::string where);
  ~OpusPacketEncoder();
  OpusPacketEncoder(const OpusPacketEncoder&) = delete;
  OpusPacketEncoder& operator=(const OpusPacketEncoder&) = delete;

  /// Takes the next samples and encodes every frame they complete.
  void Encode(std::span<const std::int16_t> pcm, std::vector<unsigned char>& bytes,
              std::vector<std::uint32_t>& lengths);
  /// Encodes silence after the samples given until `packets` packets are
  /// out.
  void EncodeTo(std::int64_t packets, std::vector<unsigned char>& bytes,
                std::vector<std::uint32_t>& lengths);
  std::int64_t packets() const { return packets_; }

 private:
  void EncodeReady(std::vector<unsigned char>& bytes, std::vector<std::uint32_t>& lengths);
  void EncodeFrame(std::span<const std::int16_t> frame, bool quiet,
                   std::vector<unsigned char>& bytes, std::vector<std::uint32_t>& lengths);
  void Check(int result, const char* what) const;

  const OpusLibrary& opus_;
  OpusPlan plan_;
  std::string where_;
  ::OpusEncoder* encoder_ = nullptr;
  ::OpusDecoder* decoder_ = nullptr;
  std::vector<std::int16_t> pending_;  // samples not yet encoded, and the frame after them
  std::vector<float> input_;           // one frame as libopus gets it
  std::vector<std::int16_t> decoded_;  // one packet decoded
  float filter_memory_ = 0;            // what libopus's high-pass holds
  std::int64_t packets_ = 0;
  std::int64_t skip_ = 0;  // decoded samples still before the recording (the lookahead)
  // Each decoded sample against the recording's, summed: the recording's
  // samples not yet matched by decoded ones wait in `owed_`.
  double balance_ = 0;
  std::vector<std::int16_t> owed_;
  bool after_mark_ = false;   // a mark since the last pulse
  bool last_silent_ = true;  // the frame before the next one
  int complexity_ = -1;      // the encoder's complexity now
};

/// 16-bit mono PCM encoded to Ogg Opus on the caller's thread, 20 ms
/// packets at a constant bitrate, handed to a sink page by page as they
/// fill; the pre-skip takes the lookahead off the decoded sound's start
/// and the last page's position trims it to the recording's length, so
/// that every tone lies on the sample the WAV file has it on.
///
/// Failures of the codec are ErrorStops "Out of memory" or "Device I/O
/// error"; the sink throws its own.
class OggOpusEncoder : public PcmEncoder {
 public:
  OggOpusEncoder(const OpusLibrary& opus, const OggLibrary& ogg, const OpusPlan& plan,
                 const std::string& title, EncodedSink& sink, std::string where,
                 const std::string& comment = {}, const SetTags& set = {});
  OggOpusEncoder(const OggOpusEncoder&) = delete;
  OggOpusEncoder& operator=(const OggOpusEncoder&) = delete;

  void Encode(std::span<const std::int16_t> pcm) override;
  void Finish() override;

 private:
  void Page();

  OpusPlan plan_;
  std::string where_;
  OggOpusPages pages_;
  OpusPacketEncoder packets_;
  std::int64_t samples_ = 0;  // given so far
  std::vector<unsigned char> bytes_;
  std::vector<std::uint32_t> lengths_;
  bool finished_ = false;
};

}  // namespace morsemid
