/*
 * Settles the thread count: a positive request passes uncapped, anything else gives the core count
 * up to kMaxJobs.
 */
#include "convert/outputs/encoding/audio_settings.h"

#include <algorithm>
#include <thread>

namespace morsemid {

int JobsFor(int asked) {
  if (asked > 0) return asked;
  // hardware_concurrency may return 0 when the count is unknown.
  const auto cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(cores, kMaxJobs);
}

}  // namespace morsemid
