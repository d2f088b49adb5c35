#pragma once

namespace morsemid {

/// Signals that ask the program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
/// and terminal resizes (SIGWINCH) are recorded, not acted on inside the
/// handler: the program notices them where it can end cleanly, so the
/// terminal is restored and no half-written file is left behind.

/// Installs the handlers; call once at the start, before the terminal is
/// set up. Also ignores SIGPIPE and SIGXFSZ, so that a failing write comes
/// back as an error instead of killing the program.
void InstallSignalHandlers();

/// The signal that asked the program to end, or 0.
int PendingSignal();

/// A file descriptor that becomes readable when a signal arrives, for a
/// key wait to watch beside the keyboard.
int SignalWakeFd();

/// Empties the wake-up descriptor after its signals have been seen.
void DrainSignalWakeFd();

/// Takes the "terminal was resized" mark: true once per resize.
bool TakeResize();

/// Throws ProgramEnd with 128 + the signal number when a signal asked the
/// program to end.
void EndIfSignalled();

}  // namespace morsemid
