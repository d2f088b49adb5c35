#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/encoded_sink.h"
#include "convert/mp3_encoder.h"
#include "convert/pcm_encoder.h"
#include "convert/output_format.h"
#include "convert/sample_clock.h"
#include "convert/sound_file_io.h"
#include "convert/timeline.h"
#include "convert/timing.h"
#include "convert/tone_shape.h"

namespace morsemid {

struct SndfileLibrary;
struct LameLibrary;

/// The defaults and limits of the tone.
inline constexpr double kDefaultToneHz = 740;  // the pitch of the MIDI file's key 78
inline constexpr double kMinToneHz = 200;
inline constexpr double kMaxToneHz = 2000;
inline constexpr int kDefaultSampleRate = 16000;
inline constexpr double kDefaultRiseMs = 5;
inline constexpr double kMaxRiseMs = 20;
inline constexpr int kDefaultBitrateKbps = 32;

/// How the audio sounds and is encoded.
struct AudioSettings {
  /// One of the audio formats of OutputFormats() (not the MIDI file).
  const OutputFormat* format = nullptr;
  double tone_hz = kDefaultToneHz;
  int sample_rate = kDefaultSampleRate;
  /// The raised-cosine rise and fall of every tone, 0 for hard edges.
  double rise_ms = kDefaultRiseMs;
  /// The target bitrate of a format with one (mono).
  int bitrate_kbps = kDefaultBitrateKbps;
  /// The title tag: the input's name and the speed.
  std::string title;
  /// How many threads may encode at once: 0 for one on every core (at most
  /// kMaxJobs), 1 for
  /// the encoder on the converting thread alone. Every count gives the
  /// same samples.
  int jobs = 0;
};

/// The most --jobs takes: each encoding thread holds about 2 MB, so that a
/// conversion stays under 64 MB however many cores the machine has.
inline constexpr int kMaxJobs = 24;

/// What a finished audio file holds, for the summary line.
struct AudioSummary {
  std::int64_t samples = 0;
  double seconds = 0;
  /// The length of the file.
  std::int64_t bytes = 0;
  /// The rise and fall used, in ms: the one asked for, or one unit when
  /// that was shorter.
  double rise_ms = 0;
  bool rise_shortened = false;
  /// An MP3 file's bitrate, raised above the one asked for (to the lowest
  /// at which the gapless tag fits) where the opening silence was too short
  /// to take the encoder's delay out of.
  int bitrate_kbps = 0;
  bool bitrate_raised = false;
};

/// The edge length in samples for `rise_ms` at `timing` and `sample_rate`,
/// never more than the shortest tone (a dot) or gap (between elements),
/// so that every edge, centred on its keying instant, stays within its
/// tone and its gaps; and whether it had to be shortened to fit.
struct EdgeLength {
  int samples = 0;
  bool shortened = false;
};
EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms);

/// The timeline as audio, written into an open file (the output's
/// temporary file): MP3 through libmp3lame (Mp3Encoder), the other formats
/// through libsndfile. Every stretch starts at the sample the
/// SampleClock gives, so that rounding never adds up over a long text.
/// Samples are rendered into a fixed block from the precomputed tones and
/// passed on as the block fills: the recording is never held in memory,
/// and the audio advances with the keying (the echo on the screens follows
/// it).
///
/// Every failure is an ErrorStop: a failing write with its errno ("Disk
/// full" ...), "while writing `shown_name`".
class AudioWriter : public TimelineWriter {
 public:
  static constexpr std::size_t kBlockSamples = 32 * 1024;

  /// Opens the encoder on `fd` (from its offset 0) and writes the header
  /// and the tags. `settings` must have passed CheckAudioSettings.
  AudioWriter(const Timing& timing, const AudioSettings& settings, int fd, std::string shown_name);
  ~AudioWriter() override;
  AudioWriter(const AudioWriter&) = delete;
  AudioWriter& operator=(const AudioWriter&) = delete;

  void Write(std::span<const Stretch> stretches) override;

  /// Writes the last block, closes the encoder (its last frames, the
  /// header's lengths) and returns what the file holds. Nothing more can be
  /// written after it.
  AudioSummary Finish();

  /// Samples laid down so far.
  std::int64_t samples() const { return clock_.now(); }

 private:
  void Configure();
  // Lays the tone keyed from sample `start` to `end`, with the silence
  // before its rise.
  void LayTone(std::int64_t start, std::int64_t end);
  void LaySilence(std::int64_t length);
  void WriteBlock();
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

  const SndfileLibrary* sf_ = nullptr;  // every format but MP3
  AudioSettings settings_;
  std::string shown_name_;
  EdgeLength edge_;
  ToneShape shape_;
  SoundFileIo io_;
  SNDFILE* file_ = nullptr;
  IoSink sink_;
  Mp3Plan mp3_plan_;
  std::unique_ptr<PcmEncoder> mp3_;
  bool open_ = false;
  SampleClock clock_;
  // Samples rendered so far: up to the end of the last tone's fall.
  std::int64_t laid_ = 0;
  std::vector<std::int16_t> block_;
};

/// The threads `asked` for (AudioSettings::jobs): every core for 0.
int JobsFor(int asked);

/// Why these audio settings cannot be used (the message for the user), or
/// nothing: the tone from 200 to 2000 Hz, the rate from 8000 to 48000 and
/// one the codec takes, the rise from 0 to 20 ms, the bitrate within the
/// codec's range at that rate, and a format the installed libsndfile can
/// write.
std::optional<std::string> CheckAudioSettings(const AudioSettings& settings);

}  // namespace morsemid
