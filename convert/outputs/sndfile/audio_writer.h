#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/sndfile/sound_file_io.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"
#include "convert/sound/tone_renderer.h"

namespace morsemid {

struct SndfileLibrary;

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
  void ChangeUnit(std::int64_t unit_microseconds) override { renderer_.ChangeUnit(unit_microseconds); }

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
  std::unique_ptr<PcmEncoder> encoder_;  // nullptr: libsndfile encodes
  bool open_ = false;
};


}  // namespace morsemid
