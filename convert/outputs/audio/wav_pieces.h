#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/encoding/piece_workers.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"
#include "convert/sound/tone_renderer.h"

namespace morsemid {

/// The timeline as a WAV file written in place on several cores: the
/// samples are rendered on the converting thread, gathered into pieces of
/// kPieceSamples, and each piece is written at its own place in the file
/// by whichever worker is free, so that copying the recording into the
/// file (most of the time a WAV file takes) runs on every core. The bytes
/// are WavWriter's: the header with the counted length, the samples, the
/// tags.
class WavPieceWriter : public TimelineWriter {
 public:
  /// 1 MiB of samples a piece: the pieces out at once stay a few
  /// megabytes, and each write is large.
  static constexpr std::int64_t kPieceSamples = 512 * 1024;

  /// Writes into `fd` (a file open for writing, from its offset 0) on
  /// `jobs` workers; throws PieceWorkers::NoThreads, having written
  /// nothing, where not one could be started.
  WavPieceWriter(int fd, std::string shown_name, const Timing& timing,
                 const AudioSettings& settings, std::int64_t total_samples, int jobs);

  void Write(std::span<const Stretch> stretches) override;
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override;
  void ChangeUnit(std::int64_t unit_microseconds) override { renderer_.ChangeUnit(unit_microseconds); }
  /// Writes the last piece and the tags; "Illegal function call" where the
  /// timeline came out another length than the one counted.
  AudioSummary Finish();

  std::int64_t samples() const { return renderer_.samples(); }

 private:
  void Gather(std::span<const std::int16_t> block);
  void WriteAt(std::int64_t offset, std::string_view bytes) const;
  EncodedPiece WritePiece(std::int64_t index, std::vector<std::int16_t> samples) const;

  int fd_;
  std::string where_;
  int sample_rate_;
  std::int64_t total_samples_;
  std::string header_;
  std::string tags_;
  ToneRenderer renderer_;
  std::vector<std::int16_t> piece_;
  // Last: its workers stop before the rest goes.
  std::optional<PieceWorkers> workers_;
};

}  // namespace morsemid
