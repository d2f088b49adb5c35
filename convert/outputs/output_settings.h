#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "convert/sound/sample_chain.h"

namespace morsemid {

/// A setting's limits, both ends included, and the value it has when it
/// is not given.
struct SettingRange {
  double lowest = 0;
  double highest = 0;
  double fallback = 0;

  bool Contains(double value) const { return value >= lowest && value <= highest; }
};

/// The settings an output may take, each its own option.
enum class Setting { kTone, kRate, kRise, kBitrate };

/// The limits every output that takes the setting shares; a codec may
/// take only some of the rates (its handler's row lists them) and a
/// bitrate range of its own.
inline constexpr SettingRange kToneRange{200, 2000, 740};  // 740 Hz: the MIDI file's key 78
inline constexpr SettingRange kRateRange{8000, 48000, 16000};
inline constexpr SettingRange kRiseRange{0, 20, 5};
inline constexpr int kDefaultBitrateKbps = 32;

inline constexpr double kDefaultToneHz = kToneRange.fallback;
inline constexpr double kMinToneHz = kToneRange.lowest;
inline constexpr double kMaxToneHz = kToneRange.highest;
inline constexpr int kMinSampleRate = static_cast<int>(kRateRange.lowest);
inline constexpr int kMaxSampleRate = static_cast<int>(kRateRange.highest);
inline constexpr int kDefaultSampleRate = static_cast<int>(kRateRange.fallback);
inline constexpr double kDefaultRiseMs = kRiseRange.fallback;
inline constexpr double kMaxRiseMs = kRiseRange.highest;

/// The most --jobs takes: each encoding thread holds about 2 MB, so that a
/// conversion stays under 64 MB however many cores the machine has.
inline constexpr int kMaxJobs = 24;

/// One setting an output takes: its range and default, and where only
/// some values within the range will do (the rates a codec works at),
/// those values.
struct SettingRow {
  Setting setting = Setting::kTone;
  SettingRange range;
  std::span<const int> only;
};

/// The tags of an audio file that is one of a set, a book in chapters:
/// the album and the artist (empty when not given), the file's number in
/// the set from 1 and how many there are (0 when it is no set's).
struct SetTags {
  std::string album;
  std::string artist;
  int track = 0;
  int tracks = 0;
};

/// The tags of a set as Vorbis comments name them (FLAC, Ogg Opus):
/// ALBUM, ARTIST, TRACKNUMBER and TRACKTOTAL, each only when it is set.
inline std::vector<std::pair<std::string, std::string>> VorbisCommentsOf(const SetTags& set) {
  std::vector<std::pair<std::string, std::string>> comments;
  if (!set.album.empty()) comments.emplace_back("ALBUM", set.album);
  if (!set.artist.empty()) comments.emplace_back("ARTIST", set.artist);
  if (set.track > 0) comments.emplace_back("TRACKNUMBER", std::to_string(set.track));
  if (set.tracks > 0) comments.emplace_back("TRACKTOTAL", std::to_string(set.tracks));
  return comments;
}

/// The settings of one output, whatever it is: the tone and its encoding,
/// and the tags it carries.
struct OutputSettings {
  double tone_hz = kDefaultToneHz;
  int sample_rate = kDefaultSampleRate;
  /// The raised-cosine rise and fall of every tone, 0 for hard edges.
  double rise_ms = kDefaultRiseMs;
  /// The target bitrate of a codec with one (mono), in kbit/s.
  int bitrate_kbps = kDefaultBitrateKbps;
  /// The title tag of an audio file: the input's name and the speed.
  std::string title;
  /// The comment tag of an audio file: the band's conditions, if any.
  std::string comment;
  /// The album, the artist and the track (--album, --author, a chapter's
  /// number).
  SetTags set;
  /// The speed as a MIDI file's header names it (its text event).
  std::string speed_label;
  /// How many threads may encode a long file at once (--jobs): 0 for one
  /// on every core; every count gives the same samples.
  int jobs = 0;
  /// The stages every audio output's samples pass before they are
  /// written or played (see SampleStages); none by default.
  SampleStages stages;
};

}  // namespace morsemid
