#include "core/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/program_end.h"

namespace morsemid {
namespace {

volatile std::sig_atomic_t pending_signal = 0;
volatile std::sig_atomic_t resized = 0;
int wake_pipe[2] = {-1, -1};

void OnSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    resized = 1;
  } else if (pending_signal == 0) {
    pending_signal = signal_number;
  }
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto ignored = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// One call sets the handler and tells what was there before. A signal the
// program was started with ignored (as nohup does with SIGHUP) stays
// ignored, the user asked for it: its old action goes back at once. The
// signals are blocked meanwhile (InstallSignalHandlers), so none can reach
// the handler in between; one that came then is dropped as the ignored
// action returns.
void Handle(int signal_number) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART for a signal that ends the program: a blocked wait
  // returns and looks. A resize only needs to be noticed, which the wake-up
  // descriptor does for a wait; a write to the terminal it interrupts (a
  // progress line) goes on instead of failing.
  action.sa_flags = signal_number == SIGWINCH ? SA_RESTART : 0;
  struct sigaction previous {};
  if (sigaction(signal_number, &action, &previous) == 0 && previous.sa_handler == SIG_IGN &&
      signal_number != SIGWINCH) {
    sigaction(signal_number, &previous, nullptr);
  }
}

// The signals whose default action ends the process, besides the
// real-time ones; not those of the program's own faults.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT,  SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGPIPE,
                                  SIGXCPU, SIGPOLL, SIGPWR,    SIGSTKFLT};

}  // namespace

// Nothing here allocates: it runs before anything could report a lack of
// memory.
void InstallSignalHandlers() {
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  sigset_t all;
  sigfillset(&all);
  sigset_t before;
  const bool blocked = sigprocmask(SIG_BLOCK, &all, &before) == 0;
  for (const int signal_number : kEndingSignals) Handle(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Handle(signal_number);
  }
  Handle(SIGWINCH);
  // What came meanwhile is delivered now, to the handlers.
  if (blocked) sigprocmask(SIG_SETMASK, &before, nullptr);
  // A file grown past the size limit fails its write with EFBIG ("Disk
  // full") instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
}

int PendingSignal() { return pending_signal; }

int SignalWakeFd() { return wake_pipe[0]; }

void DrainSignalWakeFd() {
  if (wake_pipe[0] < 0) return;
  char buffer[64];
  while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

void EndIfSignalled() {
  if (pending_signal != 0) throw ProgramEnd{128 + pending_signal};
}

}  // namespace morsemid
