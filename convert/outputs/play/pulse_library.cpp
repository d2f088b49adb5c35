/*
 * Binds the simple-API functions of libpulse at run time and keeps the resulting table until the
 * program ends. Two symbol tables drive the loading: the first decides whether it succeeds, the
 * second only adds the error texts. The public functions share one cached result, given out either
 * as a pointer that may be null or as a reference, with an ErrorStop thrown when there is nothing
 * to refer to.
 */
#include "convert/outputs/play/pulse_library.h"

#include "convert/outputs/play/server_calls.h"
#include "core/error_stop.h"
#include "core/shared_library.h"

namespace morsemid {
namespace {

constexpr LibrarySymbol<PulseLibrary> kSymbols[] = {
    Symbol<&PulseLibrary::simple_new>("pa_simple_new"),
    Symbol<&PulseLibrary::simple_free>("pa_simple_free"),
    Symbol<&PulseLibrary::simple_write>("pa_simple_write"),
    Symbol<&PulseLibrary::simple_read>("pa_simple_read"),
    Symbol<&PulseLibrary::simple_drain>("pa_simple_drain"),
    Symbol<&PulseLibrary::simple_flush>("pa_simple_flush"),
    Symbol<&PulseLibrary::simple_get_latency>("pa_simple_get_latency"),
};

// What is taken from libpulse itself.
struct PulseErrorTexts {
  decltype(PulseLibrary::strerror) strerror = nullptr;
};

constexpr LibrarySymbol<PulseErrorTexts> kErrorTextSymbols[] = {
    Symbol<&PulseErrorTexts::strerror>("pa_strerror"),
};

LoadedLibrary<PulseLibrary> Load() {
  LoadedLibrary<PulseLibrary> result = LoadLibrary<PulseLibrary>(kPulseSimpleLibraryName, kSymbols);
  if (!result.loaded) return result;
  // The error texts are a nicety: without them a message gives the number.
  const LoadedLibrary<PulseErrorTexts> texts =
      LoadLibrary<PulseErrorTexts>(kPulseLibraryName, kErrorTextSymbols);
  if (texts.loaded) result.library.strerror = texts.library.strerror;
  return result;
}

}  // namespace

// A null or empty text counts as none, so code 6 would then read "error 6".
std::string PulseLibrary::ErrorText(int error) const {
  const char* text = strerror != nullptr ? strerror(error) : nullptr;
  if (text != nullptr && *text != '\0') return text;
  return "error " + std::to_string(error);
}

const PulseLibrary* Pulse(std::string* why) {
  // Initialised once, even when several threads arrive together; a failed load is kept too, so
  // later calls do not try again.
  static const LoadedLibrary<PulseLibrary> loaded = Load();
  return loaded.Found(why);
}

const PulseLibrary& LoadedPulse(const char* where) {
  std::string why;
  const PulseLibrary* library = Pulse(&why);
  if (library == nullptr) throw ErrorStop(kNoSoundServer, std::string(where) + " (" + why + ")");
  return *library;
}

}  // namespace morsemid
