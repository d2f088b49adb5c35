#pragma once

namespace morsemid {

/// What must be undone however the program ends, even where unwinding
/// cannot run: std::terminate (an exception that could not even be thrown
/// for lack of memory, or one that met a noexcept boundary) would otherwise
/// leave the terminal in raw mode and a temporary file behind. Each undo is
/// registered for as long as the thing it undoes lives; on termination the
/// registered undos run, newest first, one line goes to standard error and
/// the program exits with status 70.

/// Sets the termination handler; call once at the start.
void InstallLastResort();

/// Registers `undo(context)` for the lifetime of this object. Nothing is
/// allocated: there is room for a few undos at once, and one past them is
/// simply not registered.
class LastResortUndo {
 public:
  LastResortUndo(void (*undo)(void*), void* context);
  ~LastResortUndo();
  LastResortUndo(const LastResortUndo&) = delete;
  LastResortUndo& operator=(const LastResortUndo&) = delete;

 private:
  int slot_ = -1;
};

/// Runs the registered undos, newest first, and forgets them. For the
/// termination handler, and for tests.
void RunLastResortUndos();

}  // namespace morsemid
