#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/output_settings.h"
#include "convert/outputs/encoding/encoded_sink.h"

namespace morsemid {

struct OggLibrary;

/// Opus works on a 48 kHz clock: the pre-skip and every granule position
/// count its samples, whatever the input's rate.
inline constexpr int kOpusClockHz = 48000;

/// A page holds a second of sound at most, as players expect to seek.
inline constexpr int kOpusPacketsPerPage = 50;

/// What the headers of an Ogg Opus stream declare.
struct OggOpusHeader {
  int input_rate = 0;
  /// The samples of the 48 kHz clock the decoder drops at the start: the
  /// encoder's lookahead.
  int pre_skip = 0;
  /// Each packet's length on the 48 kHz clock.
  int packet_samples = 0;
  std::string vendor;
  std::string title;
  /// The band's conditions, or empty.
  std::string comment;
  /// A book's chapter: its album, artist, number and how many there are.
  SetTags set;
};

/// The Ogg pages of one Ogg Opus stream (RFC 7845), handed to a sink in
/// order as they fill: the identification header (OpusHead) and the
/// comment header (OpusTags: the vendor, the title and the program) on
/// pages of their own, then the audio packets, each page stamped with the
/// 48 kHz position at the end of its last packet. The last packet is held
/// back until the end, when its page closes the stream with the position
/// of the recording's last sample, which trims the padding of the last
/// packet off the decoded sound.
///
/// libogg's failures (its memory) are ErrorStops "Out of memory"; the sink
/// throws its own.
class OggOpusPages {
 public:
  OggOpusPages(const OggLibrary& ogg, const OggOpusHeader& header, EncodedSink& sink,
               std::string where);
  ~OggOpusPages();
  OggOpusPages(const OggOpusPages&) = delete;
  OggOpusPages& operator=(const OggOpusPages&) = delete;

  /// The next audio packet of the stream.
  void Add(std::span<const unsigned char> packet);
  /// Closes the stream on the packet held back; `samples` is the length
  /// of the recording at the input's rate.
  void Finish(std::int64_t samples);

 private:
  void Put(std::span<const unsigned char> packet, std::int64_t granule, bool last);
  void WritePages(bool flush);

  const OggLibrary& ogg_;
  OggOpusHeader header_;
  EncodedSink& sink_;
  std::string where_;
  ogg_stream_state stream_{};
  std::int64_t packets_ = 0;  // audio packets put into the stream
  std::vector<unsigned char> held_;
  bool holding_ = false;
};

/// The two header packets, as laid out in the stream.
std::vector<unsigned char> OpusHeadPacket(const OggOpusHeader& header);
std::vector<unsigned char> OpusTagsPacket(const OggOpusHeader& header);

}  // namespace morsemid
