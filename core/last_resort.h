#pragma once

namespace morsemid {

/// What must be undone however the program ends, even where unwinding
/// cannot run: std::terminate (an exception that could not even be thrown
/// for lack of memory, or one that met a noexcept boundary) would otherwise
/// leave the terminal in raw mode and a temporary file behind, and so would
/// a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), inside a codec as
/// much as in the program. Each undo is registered for as long as the thing
/// it undoes lives.
///
/// On termination the registered undos run, newest first, one line goes to
/// standard error and the program exits with status 70. On a crash the
/// undos for a crash run instead, from the signal's handler, on a stack of
/// their own (a stack overflow is caught too); one line goes to standard
/// error, and the signal then takes its default action, so that the exit
/// status and a core dump tell of the crash as they would have.

/// Sets the termination handler and the handlers of the crash signals;
/// call once at the start.
void InstallLastResort();

/// Registers an undo for the lifetime of this object. Nothing is allocated:
/// there is room for a few undos at once, and one past them is simply not
/// registered.
class LastResortUndo {
 public:
  /// `undo(context)` runs on termination and on a crash alike, so it may
  /// only make async-signal-safe calls (unlink, write, tcsetattr) on data
  /// prepared before (a path, bytes to write) that stays unchanged while
  /// registered, and never allocate or lock.
  LastResortUndo(void (*undo)(void*), void* context);
  /// `undo(context)` runs on termination, `crash_undo(context)` on a crash:
  /// for what can be undone well only outside a signal handler (ncurses'
  /// endwin), with a plainer undo for a crash.
  LastResortUndo(void (*undo)(void*), void (*crash_undo)(void*), void* context);
  ~LastResortUndo();
  LastResortUndo(const LastResortUndo&) = delete;
  LastResortUndo& operator=(const LastResortUndo&) = delete;

 private:
  int slot_ = -1;
};

/// Runs the registered undos, newest first, and forgets them. For the
/// termination handler, and for tests.
void RunLastResortUndos();

/// Runs the registered undos for a crash, newest first, and forgets them;
/// async-signal-safe. For the crash handler, and for tests.
void RunCrashUndos();

}  // namespace morsemid
