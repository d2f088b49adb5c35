#include "convert/outputs/play/sound_stream.h"

#include <pthread.h>
#include <pulse/simple.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "convert/outputs/play/pulse_library.h"

namespace morsemid {
namespace {

constexpr const char* kWhere = "while playing";
constexpr const char* kWhereConnecting = "while connecting to the sound server";

const PulseLibrary& LoadedPulse() {
  std::string why;
  const PulseLibrary* library = Pulse(&why);
  if (library == nullptr) {
    throw ErrorStop(kNoSoundServer, std::string(kWhereConnecting) + " (" + why + ")");
  }
  return *library;
}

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

// The thread that makes the library's calls, one at a time. It is shared
// with the stream: a thread abandoned in a call that never returns keeps
// what it uses.
struct SoundStream::Calls {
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

std::int64_t SoundStream::Call(const std::function<std::int64_t(int& error)>& call, int& error) {
  Calls& calls = *calls_;
  std::unique_lock lock(calls.mutex);
  calls.call = call;
  calls.asked = true;
  calls.answered = false;
  calls.changed.notify_all();
  // The server takes the sound as it plays it: a call that waits longer
  // than the silence allowed is one the server does not answer.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kSilentServerSeconds);
  while (!calls.answered) {
    calls.changed.wait_for(lock, std::chrono::milliseconds(kSignalLookMilliseconds));
    if (calls.answered) break;
    // A closed pipe's SIGPIPE is told by the write that met it.
    const bool signalled = PendingSignal() != 0 && PendingSignal() != SIGPIPE;
    if (!signalled && std::chrono::steady_clock::now() < give_up) continue;
    // The call never comes back, or not in time: the stream is left to
    // it, and goes with the program.
    stream_ = nullptr;
    lock.unlock();
    calls.thread.detach();
    if (signalled) EndIfSignalled();
    throw ErrorStop(kSoundServerNotResponding, "");
  }
  error = calls.error;
  return calls.result;
}

SoundStream::SoundStream(int sample_rate, const std::string& title, int prebuffer_milliseconds,
                         int request_milliseconds)
    : pulse_(LoadedPulse()), sample_rate_(sample_rate), calls_(std::make_shared<Calls>()) {
  calls_->thread = std::thread([calls = calls_] { calls->Serve(); });
  pa_sample_spec samples{};
  samples.format = PA_SAMPLE_S16NE;
  samples.rate = static_cast<std::uint32_t>(sample_rate);
  samples.channels = 1;
  // A target length of about 50 ms: the server asks for more as soon as
  // that little is queued, so the sound follows the keying and stops soon
  // after it is told to. The rest is left to the server.
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(sample_rate * kTargetMilliseconds / 1000 * 2);
  buffer.prebuf = prebuffer_milliseconds < 0
                      ? static_cast<std::uint32_t>(-1)
                      : static_cast<std::uint32_t>(sample_rate * prebuffer_milliseconds / 1000 * 2);
  buffer.minreq = request_milliseconds < 0
                      ? static_cast<std::uint32_t>(-1)
                      : static_cast<std::uint32_t>(sample_rate * request_milliseconds / 1000 * 2);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  std::int64_t made = 0;
  try {
    // What the call uses is its own: a call abandoned to a frozen server
    // may yet return after the caller is gone.
    made = Call(
        [pulse = &pulse_, samples, buffer, title](int& call_error) {
          return reinterpret_cast<std::intptr_t>(pulse->simple_new(nullptr, "morsemid", PA_STREAM_PLAYBACK,
                                                                   nullptr, title.c_str(), &samples,
                                                                   nullptr, &buffer, &call_error));
        },
        error);
  } catch (...) {
    // The thread was left in its call: nothing of the stream is ours.
    EndCalls();
    throw;
  }
  stream_ = reinterpret_cast<pa_simple*>(made);
  if (stream_ == nullptr) {
    EndCalls();
    throw ErrorStop(kNoSoundServer,
                    std::string(kWhereConnecting) + " (" + pulse_.ErrorText(error) + ")");
  }
}

SoundStream::~SoundStream() {
  if (stream_ != nullptr) {
    int ignored = 0;
    try {
      Call(
          [pulse = &pulse_, stream = stream_](int& error) -> std::int64_t {
            pulse->simple_flush(stream, &error);
            pulse->simple_free(stream);
            return 0;
          },
          ignored);
    } catch (...) {
      // Unwinding already, or the server no longer answers: the stream
      // goes with the program.
    }
  }
  EndCalls();
}

void SoundStream::EndCalls() {
  if (!calls_->thread.joinable()) return;
  {
    std::lock_guard lock(calls_->mutex);
    calls_->ending = true;
    calls_->changed.notify_all();
  }
  calls_->thread.join();
}

void SoundStream::Lost(int error) const {
  throw ErrorStop(kSoundServerLost, std::string(kWhere) + " (" + pulse_.ErrorText(error) + ")");
}

void SoundStream::Write(std::span<const std::int16_t> samples) {
  int error = 0;
  const std::int64_t written = Call(
      [pulse = &pulse_, stream = stream_,
       piece = std::vector<std::int16_t>(samples.begin(), samples.end())](int& call_error) -> std::int64_t {
        return pulse->simple_write(stream, piece.data(), piece.size() * sizeof piece[0], &call_error);
      },
      error);
  if (written < 0) Lost(error);
}

std::int64_t SoundStream::LatencySamples() {
  int error = 0;
  const std::int64_t latency = Call(
      [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
        const pa_usec_t microseconds = pulse->simple_get_latency(stream, &call_error);
        return microseconds == static_cast<pa_usec_t>(-1) ? -1 : static_cast<std::int64_t>(microseconds);
      },
      error);
  if (latency < 0) Lost(error);
  return latency * sample_rate_ / 1000000;
}

void SoundStream::Flush() {
  int error = 0;
  const auto call = [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
    return pulse->simple_flush(stream, &call_error);
  };
  if (Call(call, error) < 0) Lost(error);
}

void SoundStream::Drain() {
  int error = 0;
  const auto call = [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
    return pulse->simple_drain(stream, &call_error);
  };
  if (Call(call, error) < 0) Lost(error);
}

}  // namespace morsemid
