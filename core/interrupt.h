#pragma once

namespace morsemid {

/// Signals that would end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT and
/// every other whose default action ends a process) and terminal resizes
/// (SIGWINCH) are recorded, not acted on inside the handler: the program
/// notices them where it can end cleanly, so the terminal is restored and
/// no half-written file is left behind. It then ends with 128 + the
/// signal's number, as if the signal had ended it.
///
/// SIGPIPE is one of them: sent from outside it ends the program as
/// SIGTERM does, and a write to a pipe nobody reads any more comes back as
/// an error (EPIPE) to be reported, instead of killing the program. The
/// signals of the program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
/// SIGABRT, SIGTRAP, SIGSYS) keep their default action: the program could
/// not go on after one.

/// Installs the handlers; call once at the start, before the terminal is
/// set up. A signal the program was started with ignored (nohup) stays
/// ignored. Also ignores SIGXFSZ, so that a file grown past the size limit
/// comes back as "Disk full" instead of killing the program.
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
