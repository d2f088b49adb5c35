#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/output_settings.h"
#include "convert/sample_clock.h"
#include "convert/outputs/sndfile/sound_file_io.h"
#include "convert/timeline.h"
#include "convert/timing.h"
#include "convert/tone_shape.h"

namespace morsemid {

struct SndfileLibrary;
class BlockRenderer;

/// A bitrate range in kbit/s, both ends included.
struct BitrateRange {
  int min_kbps = 0;
  int max_kbps = 0;
};

/// How the audio sounds and is encoded.
struct AudioSettings {
  /// libsndfile's major format and subtype (SF_FORMAT_*).
  int sndfile_format = 0;
  /// The codec's bitrates at the sample rate, for a codec with a target
  /// bitrate (MP3): libsndfile sets the bitrate as a level within them.
  BitrateRange bitrates;
  double tone_hz = kDefaultToneHz;
  int sample_rate = kDefaultSampleRate;
  /// The raised-cosine rise and fall of every tone, 0 for hard edges.
  double rise_ms = kDefaultRiseMs;
  /// The target bitrate of a format with one (mono).
  int bitrate_kbps = kDefaultBitrateKbps;
  /// The title tag: the input's name and the speed.
  std::string title;
};

/// What a finished audio file holds, for the summary line.
struct AudioSummary {
  std::int64_t samples = 0;
  double seconds = 0;
  /// The length of the file.
  std::int64_t bytes = 0;
  /// The rise and fall used, in ms: the one asked for, or half a dot when
  /// that was shorter.
  double rise_ms = 0;
  bool rise_shortened = false;
};

/// The edge length in samples for `rise_ms` at `timing` and `sample_rate`,
/// never more than half the shortest tone (a dot); and whether it had to be
/// shortened to fit.
struct EdgeLength {
  int samples = 0;
  bool shortened = false;
};
EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms);

/// The timeline as audio, written through libsndfile into an open file
/// (the output's temporary file). The samples are the BlockRenderer's
/// (every stretch starts at the sample the SampleClock gives, so that
/// rounding never adds up over a long text), passed on as each block fills: the recording is never held in memory,
/// and the audio advances with the keying (the echo on the screens follows
/// it).
///
/// Every failure is an ErrorStop: a failing write with its errno ("Disk
/// full" ...), "while writing `shown_name`".
class AudioWriter : public TimelineWriter {
 public:
  static constexpr std::size_t kBlockSamples = 32 * 1024;

  /// Opens the encoder on `fd` (from its offset 0) and writes the header
  /// and the tags. `settings` must suit the codec (see the handler's check).
  /// With `stream` the file goes there in order instead (see SoundFileIo).
  AudioWriter(const Timing& timing, const AudioSettings& settings, int fd,
              std::string shown_name, ByteSink* stream = nullptr);
  ~AudioWriter() override;
  AudioWriter(const AudioWriter&) = delete;
  AudioWriter& operator=(const AudioWriter&) = delete;

  void Write(std::span<const Stretch> stretches) override;

  /// Writes the last block, closes the encoder (its last frames, the
  /// header's lengths) and returns what the file holds. Nothing more can be
  /// written after it.
  AudioSummary Finish();

  /// Samples laid down so far.
  std::int64_t samples() const;

 private:
  void Configure();
  void WriteBlock(std::span<const std::int16_t> block);
  void Check(bool succeeded, const char* what);
  std::string Where() const { return "while writing " + shown_name_; }

  const SndfileLibrary& sf_;
  AudioSettings settings_;
  std::string shown_name_;
  SoundFileIo io_;
  SNDFILE* file_ = nullptr;
  // Made with the writer, so that the renderer's header needs none of this
  // one's: it is declared after EdgeLength and AudioSettings.
  std::unique_ptr<BlockRenderer> renderer_;
};

}  // namespace morsemid
