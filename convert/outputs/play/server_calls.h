#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace morsemid {

/// The sound server's calls, made one at a time on a thread of their own.
/// libpulse's simple API blocks for as long as the server makes it wait;
/// the caller waits for each call only as long as the server answers
/// (`silent_seconds`) and no signal asks the program to end (looked for
/// every kSignalLookMilliseconds). A call left waiting is abandoned
/// with the thread and what it uses, which the program's end then closes.
class ServerCalls {
 public:
  static constexpr int kSilentServerSeconds = 2;
  static constexpr int kSignalLookMilliseconds = 20;

  explicit ServerCalls(int silent_seconds = kSilentServerSeconds);
  /// Ends the thread, unless it was abandoned.
  ~ServerCalls();
  ServerCalls(const ServerCalls&) = delete;
  ServerCalls& operator=(const ServerCalls&) = delete;

  /// Runs `call` (which returns a negative number when it failed, with the
  /// library's error in `error`) on the thread and gives its result. A
  /// call that does not come back in time abandons the thread: then a
  /// signal that asks the program to end ends it (ProgramEnd), else it is
  /// the ErrorStop "Sound server not responding". What `call` holds must
  /// be its own: an abandoned call may yet return after the caller is gone.
  std::int64_t Call(const std::function<std::int64_t(int& error)>& call, int& error);

  /// Whether a call was abandoned: what it was given is no longer the
  /// caller's to touch.
  bool abandoned() const { return abandoned_; }

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  int silent_seconds_;
  bool abandoned_ = false;
};

/// The messages of the sound server's stops, for the tests and the man
/// page.
inline constexpr const char* kNoSoundServer = "No sound server";
inline constexpr const char* kSoundServerLost = "Sound server lost";
inline constexpr const char* kSoundServerNotResponding = "Sound server not responding";

}  // namespace morsemid
