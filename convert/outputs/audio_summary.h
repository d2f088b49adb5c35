#pragma once

#include <cstdint>

namespace morsemid {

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

}  // namespace morsemid
