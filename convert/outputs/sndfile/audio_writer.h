#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/mp3/encoded_sink.h"
#include "convert/outputs/mp3/mp3_encoder.h"
#include "convert/outputs/mp3/pcm_encoder.h"
#include "convert/outputs/output_settings.h"
#include "convert/outputs/sndfile/sound_file_io.h"
#include "convert/timeline.h"
#include "convert/timing.h"
#include "convert/tone_renderer.h"

namespace morsemid {

struct SndfileLibrary;
struct LameLibrary;

/// A bitrate range in kbit/s, both ends included.
struct BitrateRange {
  int min_kbps = 0;
  int max_kbps = 0;
};

/// Which library encodes the samples: libsndfile (WAV, FLAC, Ogg Vorbis,
/// Ogg Opus), or libmp3lame itself, whose frames the writer needs in hand
/// for a gapless file and for encoding on several cores.
enum class AudioEncoder { kSndfile, kLame };

/// How the audio sounds and is encoded.
struct AudioSettings {
  AudioEncoder encoder = AudioEncoder::kSndfile;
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
  /// How many threads may encode at once: 0 for one on every core (at most
  /// kMaxJobs), 1 for the encoder on the converting thread alone. Every
  /// count gives the same samples.
  int jobs = 0;
};

/// What a finished audio file holds, for the summary line.
struct AudioSummary {
  std::int64_t samples = 0;
  double seconds = 0;
  /// The length of the file.
  std::int64_t bytes = 0;
  /// The rise and fall used, in ms: the one asked for, or a dot when that
  /// was shorter.
  double rise_ms = 0;
  bool rise_shortened = false;
  /// An MP3 file's bitrate, raised above the one asked for (to the lowest
  /// at which the gapless tag fits) where the opening silence was too short
  /// to take the encoder's delay out of.
  int bitrate_kbps = 0;
  bool bitrate_raised = false;
};

/// The timeline as audio, rendered by the ToneRenderer and encoded by
/// libsndfile or libmp3lame into an open file (the output's temporary
/// file). The recording is never held in memory, and the audio advances
/// with the keying (the echo on the screens follows it).
///
/// Every failure is an ErrorStop: a failing write with its errno ("Disk
/// full" ...), "while writing `shown_name`".
class AudioWriter : public TimelineWriter {
 public:
  static constexpr std::size_t kBlockSamples = ToneRenderer::kBlockSamples;

  /// Opens the encoder on `fd` (from its offset 0) and writes the header
  /// and the tags. `settings` must suit the codec (see the handler's check).
  /// With `stream` the file goes there in order instead (see SoundFileIo).
  AudioWriter(const Timing& timing, const AudioSettings& settings, int fd,
              std::string shown_name, ByteSink* stream = nullptr);
  ~AudioWriter() override;
  AudioWriter(const AudioWriter&) = delete;
  AudioWriter& operator=(const AudioWriter&) = delete;

  void Write(std::span<const Stretch> stretches) override;
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override;

  /// Writes the last block, closes the encoder (its last frames, the
  /// header's lengths) and returns what the file holds. Nothing more can be
  /// written after it.
  AudioSummary Finish();

  /// Samples laid down so far.
  std::int64_t samples() const { return renderer_.samples(); }

 private:
  void Configure();
  void WriteBlock(std::span<const std::int16_t> block);
  void OpenSndfile();
  void CloseSndfile();
  void OpenMp3(const Timing& timing);
  bool CutsCleanly(const LameLibrary& lame, const Timing& timing) const;
  void Check(bool succeeded, const char* what);
  std::string Where() const { return "while writing " + shown_name_; }

  // Bytes an encoder hands over, into io_.
  class IoSink : public EncodedSink {
   public:
    IoSink(SoundFileIo& io, const std::string& shown_name) : io_(io), shown_name_(shown_name) {}
    void Append(std::span<const unsigned char> bytes) override;
    void WriteAt(std::int64_t offset, std::span<const unsigned char> bytes) override;

   private:
    void Check() const;
    SoundFileIo& io_;
    const std::string& shown_name_;
  };

  const SndfileLibrary* sf_ = nullptr;  // the codecs libsndfile encodes
  AudioSettings settings_;
  std::string shown_name_;
  ToneRenderer renderer_;
  SoundFileIo io_;
  SNDFILE* file_ = nullptr;
  IoSink sink_;
  Mp3Plan mp3_plan_;
  std::unique_ptr<PcmEncoder> mp3_;
  bool open_ = false;
};

/// The threads `asked` for (AudioSettings::jobs): every core for 0.
int JobsFor(int asked);

}  // namespace morsemid
