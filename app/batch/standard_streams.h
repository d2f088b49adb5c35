#pragma once

#include <ostream>

namespace morsemid {

/// The end of a run's output, as the GNU tools end theirs: both streams
/// are flushed, and a write to either that failed (a full disk, a closed
/// pipe, /dev/full) is reported on `err`, if that still works:
/// "morsemid: write error on standard output: No space left on device".
/// A run that a signal ended (128 + n) cut its output short on purpose: no
/// write error is reported for it.
/// A run that was to end with 0 then ends with 1; any other status says
/// more about the run and stays. Files the run wrote are complete either
/// way. Returns the exit status.
int FinishStandardStreams(int status, std::ostream& out, std::ostream& err);

}  // namespace morsemid
