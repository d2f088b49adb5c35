#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morsemid {

/// The limits of the audio settings, whatever the format.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 48000;

/// A bitrate range in kbit/s, both ends included.
struct BitrateRange {
  int min_kbps = 0;
  int max_kbps = 0;
};

/// One kind of file the program writes: the MIDI file, or one of the audio
/// files libsndfile writes. The formats are one table, looked up by the
/// name given to --format and by the extension of an output name.
struct OutputFormat {
  /// The name --format takes, in lower case: "mid", "wav", "mp3", ...
  std::string_view name;
  /// The extension of the output name, in upper case, without the point.
  std::string_view extension;
  /// What a user calls it: "MIDI", "WAV", "Ogg Vorbis", ...
  std::string_view description;
  /// libsndfile's major format and subtype (SF_FORMAT_*), 0 for MIDI.
  int sndfile_format = 0;
  /// Whether --bitrate applies (a lossy codec with a target bitrate).
  bool has_bitrate = false;
  /// The sample rates the codec takes; empty when any rate from
  /// kMinSampleRate to kMaxSampleRate will do.
  std::span<const int> rates;

  bool is_midi() const { return sndfile_format == 0; }
  bool operator==(const OutputFormat& other) const { return name == other.name; }
};

/// Every format, the MIDI file first.
std::span<const OutputFormat> OutputFormats();

/// The MIDI file: the default format.
const OutputFormat& MidiFormat();

/// The format --format names (letter case ignored), or none.
const OutputFormat* FormatByName(std::string_view name);

/// The format whose extension ends `path` (after its last point, letter
/// case ignored; "OGA" and "MPEG" are not ours), or none: a name without
/// an extension or with one no format has.
const OutputFormat* FormatByExtension(std::string_view path);

/// The format names for a usage text: "mid, wav, flac, ogg, opus, mp3".
std::string FormatNames();

/// Whether the format takes `rate` Hz: within kMinSampleRate to
/// kMaxSampleRate, and one of its codec's rates where it has a list.
bool TakesSampleRate(const OutputFormat& format, int rate);

/// The rates a format takes, for a message: "8000 to 48000", or the list
/// "8000, 12000, 16000, 24000 or 48000".
std::string SampleRatesText(const OutputFormat& format);

/// The bitrates the format's codec takes at `rate` Hz (mono).
/// MP3: MPEG-1 rates (32 kHz and up) 32 to 320, MPEG-2 (16 to 24 kHz) 8 to
/// 160, MPEG-2.5 (below 16 kHz) 8 to 64; Opus 6 to 256. Meaningful only
/// for a format with has_bitrate.
BitrateRange BitratesAt(const OutputFormat& format, int rate);

/// Why the installed libsndfile cannot write this format at `rate` Hz
/// (mono, 16-bit where the format has a sample size), or nothing when it
/// can. Asks libsndfile itself (sf_format_check), so that a library built
/// without LAME or Opus says so at the start instead of after the text.
std::optional<std::string> UnwritableReason(const OutputFormat& format, int rate);

}  // namespace morsemid
