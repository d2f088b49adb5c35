/*
 * Loads libpulse's simple API at run time and hands its functions out as one table of pointers.
 * Pulse runs Load once, and later calls share that result.
 */
#include "convert/outputs/play/pulse_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

using Loaded = LoadedLibrary<PulseLibrary>;

Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = OpenSharedLibrary(kPulseSimpleLibraryName, result.error);
  if (handle == nullptr) return result;
  PulseLibrary& l = result.library;
  std::string& e = result.error;
  // The chain stops at the first function that does not resolve, so loaded becomes true only when
  // all six are there.
  result.loaded = Resolve(handle, kPulseSimpleLibraryName, "pa_simple_new", l.simple_new, e) &&
                  Resolve(handle, kPulseSimpleLibraryName, "pa_simple_free", l.simple_free, e) &&
                  Resolve(handle, kPulseSimpleLibraryName, "pa_simple_write", l.simple_write, e) &&
                  Resolve(handle, kPulseSimpleLibraryName, "pa_simple_drain", l.simple_drain, e) &&
                  Resolve(handle, kPulseSimpleLibraryName, "pa_simple_flush", l.simple_flush, e) &&
                  Resolve(handle, kPulseSimpleLibraryName, "pa_simple_get_latency", l.simple_get_latency, e);
  // The error texts are a nicety: without them a message gives the number.
  std::string ignored;
  if (void* pulse = OpenSharedLibrary(kPulseLibraryName, ignored); pulse != nullptr) {
    Resolve(pulse, kPulseLibraryName, "pa_strerror", l.strerror, ignored);
  }
  return result;
}

}  // namespace

std::string PulseLibrary::ErrorText(int error) const {
  // The name here means the member pointer, not the C library's function. A null or empty text
  // falls through to the number, as in "error 5".
  const char* text = strerror != nullptr ? strerror(error) : nullptr;
  if (text != nullptr && *text != '\0') return text;
  return "error " + std::to_string(error);
}

const PulseLibrary* Pulse(std::string* why) {
  // The static is initialized once even when several threads call together. A failed load is kept
  // as well, so it is not tried again.
  static const Loaded loaded = Load();
  return loaded.Found(why);
}

}  // namespace morsemid
