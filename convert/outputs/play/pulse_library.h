#pragma once

#include <pulse/simple.h>

#include <string>

namespace morsemid {

/// The functions of libpulse's simple API that the sound server's output
/// and its recording use, loaded at run time: the program runs without the
/// library, and only --play and --listen need it. Only the header is
/// needed to build.
struct PulseLibrary {
  decltype(&pa_simple_new) simple_new = nullptr;
  decltype(&pa_simple_free) simple_free = nullptr;
  decltype(&pa_simple_write) simple_write = nullptr;
  decltype(&pa_simple_read) simple_read = nullptr;
  decltype(&pa_simple_drain) simple_drain = nullptr;
  decltype(&pa_simple_flush) simple_flush = nullptr;
  decltype(&pa_simple_get_latency) simple_get_latency = nullptr;
  /// From libpulse itself (which libpulse-simple loads anyway): the text
  /// of an error code. May be missing; see ErrorText.
  const char* (*strerror)(int error) = nullptr;

  /// The text of a libpulse error code: "Connection refused", or its
  /// number where the library cannot tell.
  std::string ErrorText(int error) const;
};

/// The library, loaded on first use and kept to the end of the program; or
/// nothing, with `why` (when given) set to the loader's message.
const PulseLibrary* Pulse(std::string* why = nullptr);

/// The library, or the ErrorStop "No sound server" `where` (with the
/// loader's message) when it cannot be loaded.
const PulseLibrary& LoadedPulse(const char* where);

/// The names of the shared libraries, for the messages.
inline constexpr const char* kPulseSimpleLibraryName = "libpulse-simple.so.0";
inline constexpr const char* kPulseLibraryName = "libpulse.so.0";

}  // namespace morsemid
