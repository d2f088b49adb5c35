#include "core/last_resort.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <exception>

#include "core/program_end.h"

namespace morsemid {
namespace {

struct Undo {
  void (*undo)(void*) = nullptr;
  void (*crash_undo)(void*) = nullptr;
  void* context = nullptr;
};

std::array<Undo, 8> undos;

void Say(const char* text) {
  [[maybe_unused]] const auto ignored = write(STDERR_FILENO, text, std::strlen(text));
}

[[noreturn]] void OnTerminate() {
  RunLastResortUndos();
  Say("morsemid: internal error: the program could not go on\n");
  _exit(kExitInternal);
}

// The crashes the program can undo its changes after: its own faults and
// those of a library (a codec) it runs.
struct Crash {
  int signal_number;
  const char* line;
};
constexpr Crash kCrashes[] = {
    {SIGSEGV, "morsemid: internal error: Segmentation fault\n"},
    {SIGBUS, "morsemid: internal error: Bus error\n"},
    {SIGFPE, "morsemid: internal error: Arithmetic exception\n"},
    {SIGILL, "morsemid: internal error: Illegal instruction\n"},
    {SIGABRT, "morsemid: internal error: Aborted\n"},
};

// The handler's own stack: a stack overflow leaves none to run on.
alignas(16) char crash_stack[64 * 1024];

// Only async-signal-safe calls: the undos prepared for a crash, one line,
// then the signal once more with its default action. It is blocked until
// the handler returns; for a fault, the faulting instruction would raise
// it anew besides.
void OnCrash(int signal_number) {
  RunCrashUndos();
  for (const Crash& crash : kCrashes) {
    if (crash.signal_number == signal_number) Say(crash.line);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal_number, &standard, nullptr);
  raise(signal_number);
}

void InstallCrashHandlers() {
  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  const bool own_stack = sigaltstack(&stack, nullptr) == 0;
  for (const Crash& crash : kCrashes) {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = own_stack ? SA_ONSTACK : 0;
    sigaction(crash.signal_number, &action, nullptr);
  }
}

}  // namespace

void InstallLastResort() {
  std::set_terminate(OnTerminate);
  InstallCrashHandlers();
}

LastResortUndo::LastResortUndo(void (*undo)(void*), void* context)
    : LastResortUndo(undo, undo, context) {}

LastResortUndo::LastResortUndo(void (*undo)(void*), void (*crash_undo)(void*), void* context) {
  for (std::size_t i = 0; i < undos.size(); ++i) {
    if (undos[i].undo == nullptr) {
      undos[i] = {undo, crash_undo, context};
      slot_ = static_cast<int>(i);
      return;
    }
  }
}

LastResortUndo::~LastResortUndo() {
  if (slot_ >= 0) undos[static_cast<std::size_t>(slot_)] = {};
}

// Newest first: the slots fill from the front, so the highest is newest as
// long as nothing registered was released in between, which holds for the
// terminal (first) and the output file (after it).
void RunLastResortUndos() {
  for (std::size_t i = undos.size(); i-- > 0;) {
    const Undo undo = undos[i];
    undos[i] = {};
    if (undo.undo != nullptr) undo.undo(undo.context);
  }
}

void RunCrashUndos() {
  for (std::size_t i = undos.size(); i-- > 0;) {
    const Undo undo = undos[i];
    undos[i] = {};
    if (undo.crash_undo != nullptr) undo.crash_undo(undo.context);
  }
}

}  // namespace morsemid
