#pragma once

#include <cstdint>
#include <string>

#include "convert/outputs/audio_summary.h"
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
  /// The album, the artist and the track of a book's chapter.
  SetTags set;
  /// How many threads may encode at once: 0 for one on every core (at most
  /// kMaxJobs), 1 for the encoder on the converting thread alone. Every
  /// count gives the same samples.
  int jobs = 0;
  /// The stages the rendered samples pass before they are encoded.
  SampleStages stages;
};

/// Audio of at most this many seconds is encoded on one core: pieces would
/// gain it little.
inline constexpr std::int64_t kOneCoreSeconds = 60;

/// The threads `asked` for (AudioSettings::jobs): every core for 0.
int JobsFor(int asked);

}  // namespace morsemid
