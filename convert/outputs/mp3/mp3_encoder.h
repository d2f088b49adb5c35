#pragma once

#include <lame/lame.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/output_settings.h"

namespace morsemid {

struct LameLibrary;

/// How an MP3 file is laid out so that, decoded, every tone falls on the
/// sample the WAV file has it on.
struct Mp3Plan {
  /// The bitrate the file is encoded at, in kbit/s.
  int bitrate_kbps = 0;
  /// Whether the file holds the gapless tag (the Info/LAME tag, which
  /// tells the decoder the encoder's delay and padding).
  bool tagged = false;
  /// The bitrate of the tag's own frame where a frame at the file's
  /// bitrate has no room for it: the lowest whose frame has; 0 where the
  /// file's own first frame holds it.
  int tag_kbps = 0;
  /// That frame as libmp3lame makes it, to be completed for the file.
  std::vector<unsigned char> tag_frame;
  /// Leading samples left out instead, where the tag cannot be written at
  /// all: the encoder's delay and the decoder's, taken from the opening
  /// silence.
  int dropped = 0;
};

/// The decoder's delay of every MP3 decoder (529 samples: the synthesis
/// filter bank's), which a file without the gapless tag cannot declare.
inline constexpr int kMp3DecoderDelay = 529;

/// The plan for `kbps` at `rate` Hz, for a recording that opens with
/// `leading_silence` silent samples: the gapless tag in the first frame
/// where it has room for it, else in a frame of its own at the lowest
/// bitrate with room; only where libmp3lame writes the tag at no bitrate,
/// the delay left out of the opening silence (what there is of it).
Mp3Plan PlanMp3(const LameLibrary& lame, int rate, int kbps, std::int64_t leading_silence);

/// An encoder set up for constant-bitrate mono MP3 at `kbps` and `rate`
/// Hz, with the gapless tag when `tagged`, not yet given its parameters
/// (so that tags can still be set), or nullptr.
lame_global_flags* OpenMp3Encoder(const LameLibrary& lame, int rate, int kbps, bool tagged);

/// libmp3lame pads the end with at least one granule (576 samples) before
/// rounding up to whole frames: the samples after the last one given, up
/// to a whole frame, are that many or more.
inline constexpr int kLameEndPadding = 576;

/// Sets the ID3 tags of `encoder` (after id3tag_init): the title, the
/// comment, and a chapter's album, artist and track ("2/12": the ID3v2 tag
/// holds the total).
void SetMp3Tags(const LameLibrary& lame, lame_t encoder, const std::string& title,
                const std::string& comment, const SetTags& set_tags);

/// Why MP3 files cannot be written (libmp3lame cannot be loaded), or
/// nothing.
std::optional<std::string> Mp3UnwritableReason();

/// 16-bit mono PCM encoded to constant-bitrate MP3 by libmp3lame and
/// handed to a sink as it comes: an ID3v2 tag where the title needs one,
/// the frames, the gapless tag written at the end over the first frame or
/// over the room kept for its own frame before them, and an ID3v1 tag with
/// the title. Without the tag (where it cannot be had) the encoder leaves
/// out the plan's leading samples and the last samples that its end
/// padding would push past a whole frame, so that the decoded file is the
/// recording to the sample, then at most one frame's silence.
///
/// Failures of the encoder are ErrorStops "Device I/O error"; the sink
/// throws its own.
class Mp3Encoder : public PcmEncoder {
 public:
  Mp3Encoder(const LameLibrary& lame, int rate, const Mp3Plan& plan, const std::string& title,
             EncodedSink& sink, std::string where, const std::string& comment = {},
             const SetTags& set_tags = {});
  ~Mp3Encoder() override;
  Mp3Encoder(const Mp3Encoder&) = delete;
  Mp3Encoder& operator=(const Mp3Encoder&) = delete;

  /// Encodes the next samples of the recording.
  void Encode(std::span<const std::int16_t> pcm) override;
  /// Encodes the last frames and writes the tags. Nothing more can be
  /// encoded after it.
  void Finish() override;
  /// The bitrate the plan encodes at, raised or not.
  void Describe(AudioSummary& summary) const override;

 private:
  void Feed(std::span<const std::int16_t> pcm);
  void Music(std::span<const unsigned char> frames);
  void Check(int result, const char* what) const;

  const LameLibrary& lame_;
  Mp3Plan plan_;
  EncodedSink& sink_;
  std::string where_;
  lame_global_flags* encoder_ = nullptr;
  std::int64_t tag_offset_ = 0;     // where the first frame starts
  std::vector<unsigned char> tag_;  // the tag's own frame, where it has one
  std::int64_t samples_ = 0;        // given to the encoder
  std::int64_t music_bytes_ = 0;    // the frames after the tag's
  std::uint16_t music_crc_ = 0;     // over those frames
  std::int64_t to_drop_ = 0;        // leading samples still to leave out
  std::vector<std::int16_t> held_;  // the last samples, left out at the end
  std::size_t hold_ = 0;            // how many are held back
  std::vector<unsigned char> encoded_;
};

}  // namespace morsemid
