#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid::testing {

/// An audio file read back through libsndfile: its header and every
/// sample, as 16-bit values.
struct DecodedAudio {
  int sample_rate = 0;
  int channels = 0;
  int format = 0;  // SF_FORMAT_*
  std::int64_t frames = 0;
  std::vector<std::int16_t> samples;
  std::string title;  // the title tag, empty when there is none
};

/// Reads `path`; a test failure (and an empty result) when libsndfile
/// cannot open it.
DecodedAudio ReadAudio(const std::string& path);

/// The timeline a keyer lays down for `signs` (each "." and "-" elements,
/// or " " for the blank between words): the opening letter gap, each sign's
/// elements with element gaps between them, a letter gap after each sign,
/// or a word gap when a blank follows it.
std::vector<Stretch> Keyed(const std::vector<std::string_view>& signs);

/// The standard timing at `wpm`: units of 1, 3, 1, 3 and 7 dots.
Timing TimingAt(int wpm);

/// Whether `tool` is on the PATH.
bool Installed(const char* tool);

/// The 16-bit little-endian mono samples that `command` writes into `raw`;
/// a test failure when the command fails.
std::vector<std::int16_t> DecodedBy(const std::string& command, const std::string& raw);

/// `path` decoded by ffmpeg at `rate` Hz (through `path`.raw).
std::vector<std::int16_t> DecodedByFfmpeg(const std::string& path, int rate);

}  // namespace morsemid::testing
