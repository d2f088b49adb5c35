/*
 * Holds the table of file kinds and answers questions about it: lookup by name or extension, the
 * rates and bitrates a kind takes, and whether it can be written here. The lookups return pointers
 * into the static table, so callers may keep them. The rate questions are answered from constants
 * alone; only the last function loads libsndfile and asks it.
 */
#include "convert/outputs/output_format.h"

#include <sndfile.h>

#include "convert/outputs/sndfile_library.h"

#include <array>

namespace morsemid {
namespace {

// LAME encodes these rates only; Opus works at five.
constexpr std::array<int, 9> kMp3Rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array<int, 5> kOpusRates{8000, 12000, 16000, 24000, 48000};

// The MIDI row must stay first, because `MidiFormat` returns index 0. `FormatNames` lists the rows
// in this order too. An empty last column means any rate within the general limits; the others are
// spans over the arrays above, which therefore need static storage.
const std::array<OutputFormat, 6> kFormats{{
    {"mid", "MID", "MIDI", 0, false, {}},
    {"wav", "WAV", "WAV", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, false, {}},
    {"flac", "FLAC", "FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false, {}},
    {"ogg", "OGG", "Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false, {}},
    {"opus", "OPUS", "Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, true, kOpusRates},
    {"mp3", "MP3", "MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true, kMp3Rates},
}};

// Changes only A to Z and ignores the locale, so bytes of UTF-8 names pass through as they are.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat& MidiFormat() { return kFormats[0]; }

const OutputFormat* FormatByName(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (SameIgnoringCase(format.name, name)) return &format;
  }
  return nullptr;
}

const OutputFormat* FormatByExtension(std::string_view path) {
  // The directories go first, so that a point in one is not taken for the extension's:
  // "out.d/text" has the base "text", which has no point, and gives nullptr.
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t point = base.rfind('.');
  if (point == std::string_view::npos) return nullptr;
  // Only what follows the last point counts: "a.b.Mp3" gives "Mp3", which matches MP3. A name
  // ending in a point gives an empty extension, which matches no row.
  const std::string_view extension = base.substr(point + 1);
  for (const OutputFormat& format : kFormats) {
    if (SameIgnoringCase(format.extension, extension)) return &format;
  }
  return nullptr;
}

std::string FormatNames() {
  std::string names;
  for (const OutputFormat& format : kFormats) {
    if (!names.empty()) names += ", ";
    names += format.name;
  }
  return names;
}

bool TakesSampleRate(const OutputFormat& format, int rate) {
  // The general limits are tested first, so they hold for a format with a rate list as well.
  if (rate < kMinSampleRate || rate > kMaxSampleRate) return false;
  if (format.rates.empty()) return true;
  for (const int allowed : format.rates) {
    if (allowed == rate) return true;
  }
  return false;
}

std::string SampleRatesText(const OutputFormat& format) {
  if (format.rates.empty()) {
    return std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate);
  }
  std::string text;
  for (std::size_t i = 0; i < format.rates.size(); ++i) {
    // The last separator is " or ", the earlier ones are commas; a list of one value gets neither.
    if (i > 0) text += i + 1 == format.rates.size() ? " or " : ", ";
    text += std::to_string(format.rates[i]);
  }
  return text;
}

BitrateRange BitratesAt(const OutputFormat& format, int rate) {
  // Opus is recognised by its libsndfile code and its range is the same at every rate. The tests
  // below run from the highest rate down, so 24000 Hz falls through the first and gets 8 to 160.
  if (format.sndfile_format == (SF_FORMAT_OGG | SF_FORMAT_OPUS)) return {6, 256};
  if (rate >= 32000) return {32, 320};
  if (rate >= 16000) return {8, 160};
  return {8, 64};
}

std::optional<std::string> UnwritableReason(const OutputFormat& format, int rate) {
  // MIDI needs no libsndfile, so it is answered before the library is loaded.
  if (format.is_midi()) return std::nullopt;
  std::string why;
  const SndfileLibrary* sndfile = Sndfile(&why);
  if (sndfile == nullptr) {
    return std::string(format.description) + " files are written by libsndfile, which cannot be " +
           "loaded (" + why + "); install it (Debian: libsndfile1)";
  }
  // Zeroed first, so that the fields not set here have a defined value when libsndfile reads the
  // struct.
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format.sndfile_format;
  if (sndfile->format_check(&info)) return std::nullopt;
  return "the installed libsndfile (" + std::string(sndfile->version_string()) + ") cannot write " +
         std::string(format.description) + " files";
}

}  // namespace morsemid
