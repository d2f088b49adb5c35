#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/files/byte_sink.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"
#include "convert/sound/tone_renderer.h"

namespace morsemid {


/// The bytes a WAV file of 16-bit mono samples starts with, for `samples`
/// samples at `sample_rate` Hz followed by `tail_bytes` of chunks after the
/// samples. Plain PCM (format tag 1) in a RIFF file, a 44-byte header, as
/// every reader takes it; a file that would pass the 4 GiB a RIFF file can
/// count is RF64 instead (an 80-byte header whose ds64 chunk holds the
/// 64-bit lengths). Decided from the length before anything is written.
std::string WavHeader(std::int64_t samples, int sample_rate, std::uint64_t tail_bytes);

/// 16-bit samples as a WAV file holds them (little-endian): on most
/// machines how they lie in memory already, else put into `scratch`.
std::string_view LittleEndianSamples(std::span<const std::int16_t> samples, std::string& scratch);

/// The chunk after the samples: a LIST INFO chunk with the title (INAM),
/// the comment (ICMT: the band's conditions), a chapter's album (IPRD),
/// artist (IART) and number (ITRK), and the program's name (ISFT).
std::string WavTags(std::string_view title, std::string_view comment = {}, const SetTags& set = {});

/// The timeline as a WAV file, written in order onto a sink: the header
/// (its lengths from `total_samples`, which the timeline is keyed into
/// first), the samples block by block, the tags. Nothing is ever sought
/// back over, so a pipe gets the same bytes as a file. The samples are
/// rendered as the audio writer renders them: each stretch starts at the
/// sample the SampleClock gives, each tone from the same ToneShape.
class WavWriter : public TimelineWriter {
 public:

  /// Writes the header. `settings` must have passed CheckAudioSettings.
  WavWriter(ByteSink& sink, const Timing& timing, const AudioSettings& settings,
            std::int64_t total_samples);

  void Write(std::span<const Stretch> stretches) override;
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override;
  void ChangeUnit(std::int64_t unit_microseconds) override { renderer_.ChangeUnit(unit_microseconds); }

  /// Writes the last block and the tags; returns what the file holds. A
  /// timeline that came out another length than the one counted is
  /// "Illegal function call": the header would not match the samples.
  AudioSummary Finish();

  std::int64_t samples() const { return renderer_.samples(); }

 private:
  void WriteBlock(std::span<const std::int16_t> block);

  ByteSink& sink_;
  int sample_rate_;
  std::int64_t total_samples_;
  std::string tags_;
  std::uint64_t bytes_ = 0;
  ToneRenderer renderer_;
  std::string block_bytes_;
};

}  // namespace morsemid
