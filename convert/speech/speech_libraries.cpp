/*
 * Opens espeak-ng and libsoxr at run time and looks their functions up by name. Espeak() and
 * Soxr() each keep the outcome of one load in a function static, which answers every later call.
 */
#include "convert/speech/speech_libraries.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

template <typename Library>
using Loaded = LoadedLibrary<Library>;

Loaded<EspeakLibrary> LoadEspeak() {
  Loaded<EspeakLibrary> result;
  void* handle = OpenSharedLibrary(kEspeakLibraryName, result.error);
  if (handle == nullptr) return result;
  EspeakLibrary& l = result.library;
  std::string& e = result.error;
  const char* n = kEspeakLibraryName;
  // The chain stops at the first function that cannot be resolved, so no later lookup touches the
  // error, and loaded is true only when all six were found.
  result.loaded = Resolve(handle, n, "espeak_Initialize", l.initialize, e) &&
                  Resolve(handle, n, "espeak_SetSynthCallback", l.set_synth_callback, e) &&
                  Resolve(handle, n, "espeak_SetVoiceByName", l.set_voice_by_name, e) &&
                  Resolve(handle, n, "espeak_SetParameter", l.set_parameter, e) &&
                  Resolve(handle, n, "espeak_Synth", l.synth, e) &&
                  Resolve(handle, n, "espeak_Synchronize", l.synchronize, e);
  return result;
}

Loaded<SoxrLibrary> LoadSoxr() {
  Loaded<SoxrLibrary> result;
  void* handle = OpenSharedLibrary(kSoxrLibraryName, result.error);
  if (handle == nullptr) return result;
  result.loaded =
      Resolve(handle, kSoxrLibraryName, "soxr_oneshot", result.library.oneshot, result.error);
  return result;
}


}  // namespace

const EspeakLibrary* Espeak(std::string* why) {
  // A failed load is kept as well: later calls give the same answer without trying again.
  static const Loaded<EspeakLibrary> loaded = LoadEspeak();
  return loaded.Found(why);
}

const SoxrLibrary* Soxr(std::string* why) {
  static const Loaded<SoxrLibrary> loaded = LoadSoxr();
  return loaded.Found(why);
}

}  // namespace morsemid
