#pragma once

#include <cstdint>
#include <string>

#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/output_settings.h"

namespace morsemid {

/// How the audio sounds and is encoded.
struct AudioSettings {
  /// The codec's own encoder, or nullptr where libsndfile encodes.
  EncoderFactory make_encoder = nullptr;
  /// libsndfile's major format and subtype (SF_FORMAT_*).
  int sndfile_format = 0;
  double tone_hz = kDefaultToneHz;
  int sample_rate = kDefaultSampleRate;
  /// The raised-cosine rise and fall of every tone, 0 for hard edges.
  double rise_ms = kDefaultRiseMs;
  /// The target bitrate of a format with one (mono).
  int bitrate_kbps = kDefaultBitrateKbps;
  /// The title tag: the input's name and the speed.
  std::string title;
  /// The comment tag: the band's conditions, or empty.
  std::string comment;
  /// The band's conditions the rendered samples pass through.
  BandConditions band;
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

/// Audio of at most this many seconds is encoded on one core: pieces would
/// gain it little.
inline constexpr std::int64_t kOneCoreSeconds = 60;

/// The threads `asked` for (AudioSettings::jobs): every core for 0.
int JobsFor(int asked);

}  // namespace morsemid
