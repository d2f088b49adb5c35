#include "convert/outputs/play/server_calls.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {
namespace {

// The signals that end the program reach its main thread, which looks for
// them; the library's thread, and the server's threads it starts, take
// none. The signals of a fault stay open: a crash on them must reach its
// handler.
void TakeNoEndingSignals() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&signals, fault);
  }
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

// What the thread and its caller share: a thread abandoned in a call that
// never returns keeps it.
struct ServerCalls::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<std::int64_t(int&)> call;
  bool asked = false;
  bool answered = false;
  bool ending = false;
  std::int64_t result = 0;
  int error = 0;
  std::thread thread;

  void Serve() {
    TakeNoEndingSignals();
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return asked || ending; });
      if (!asked) return;
      std::function<std::int64_t(int&)> next = std::move(call);
      asked = false;
      lock.unlock();
      int call_error = 0;
      const std::int64_t call_result = next(call_error);
      lock.lock();
      result = call_result;
      error = call_error;
      answered = true;
      changed.notify_all();
    }
  }
};

ServerCalls::ServerCalls(int silent_seconds) : shared_(std::make_shared<Shared>()), silent_seconds_(silent_seconds) {
  shared_->thread = std::thread([shared = shared_] { shared->Serve(); });
}

ServerCalls::~ServerCalls() {
  if (!shared_->thread.joinable()) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->ending = true;
    shared_->changed.notify_all();
  }
  shared_->thread.join();
}

std::int64_t ServerCalls::Call(const std::function<std::int64_t(int& error)>& call, int& error) {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.mutex);
  shared.call = call;
  shared.asked = true;
  shared.answered = false;
  shared.changed.notify_all();
  // The server takes and gives the sound as it plays and records it: a
  // call that waits longer than the silence allowed is one the server does
  // not answer.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(silent_seconds_);
  while (!shared.answered) {
    shared.changed.wait_for(lock, std::chrono::milliseconds(kSignalLookMilliseconds));
    if (shared.answered) break;
    // A closed pipe's SIGPIPE is told by the write that met it.
    const bool signalled = PendingSignal() != 0 && PendingSignal() != SIGPIPE;
    if (!signalled && std::chrono::steady_clock::now() < give_up) continue;
    // The call never comes back, or not in time: the thread is left to
    // it, and goes with the program.
    abandoned_ = true;
    lock.unlock();
    shared.thread.detach();
    if (signalled) EndIfSignalled();
    throw ErrorStop(kSoundServerNotResponding, "");
  }
  error = shared.error;
  return shared.result;
}

}  // namespace morsemid
