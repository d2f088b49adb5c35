#include "convert/speech/speech_libraries.h"

#include <dlfcn.h>

#include <new>

#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {
namespace {

template <typename Library>
struct Loaded {
  Library library{};
  bool loaded = false;
  std::string error;
};

template <typename Function>
bool Resolve(void* handle, const char* library, const char* name, Function& into,
             std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(library) + " has no " + name;
    return false;
  }
  into = reinterpret_cast<Function>(symbol);
  return true;
}

// Kept loaded to the end of the program: its functions are used until then.
void* Open(const char* name, std::string& error) {
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : name;
    if (LoaderLackedMemory(error)) throw std::bad_alloc();
  }
  return handle;
}

Loaded<EspeakLibrary> LoadEspeak() {
  Loaded<EspeakLibrary> result;
  void* handle = Open(kEspeakLibraryName, result.error);
  if (handle == nullptr) return result;
  EspeakLibrary& l = result.library;
  std::string& e = result.error;
  const char* n = kEspeakLibraryName;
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
  void* handle = Open(kSoxrLibraryName, result.error);
  if (handle == nullptr) return result;
  result.loaded =
      Resolve(handle, kSoxrLibraryName, "soxr_oneshot", result.library.oneshot, result.error);
  return result;
}

template <typename Library>
const Library* Found(const Loaded<Library>& loaded, std::string* why) {
  if (!loaded.loaded) {
    if (why != nullptr) *why = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace

const EspeakLibrary* Espeak(std::string* why) {
  static const Loaded<EspeakLibrary> loaded = LoadEspeak();
  return Found(loaded, why);
}

const SoxrLibrary* Soxr(std::string* why) {
  static const Loaded<SoxrLibrary> loaded = LoadSoxr();
  return Found(loaded, why);
}

}  // namespace morsemid
