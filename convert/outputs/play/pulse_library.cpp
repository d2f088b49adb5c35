#include "convert/outputs/play/pulse_library.h"

#include <dlfcn.h>

#include <new>

#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {
namespace {

struct Loaded {
  PulseLibrary library{};
  bool loaded = false;
  std::string error;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& into, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(kPulseSimpleLibraryName) + " has no " + name;
    return false;
  }
  into = reinterpret_cast<Function>(symbol);
  return true;
}

void* Open(const char* name, std::string& error) {
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : name;
    if (LoaderLackedMemory(error)) throw std::bad_alloc();
  }
  return handle;
}

Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = Open(kPulseSimpleLibraryName, result.error);
  if (handle == nullptr) return result;
  PulseLibrary& l = result.library;
  std::string& e = result.error;
  result.loaded = Resolve(handle, "pa_simple_new", l.simple_new, e) &&
                  Resolve(handle, "pa_simple_free", l.simple_free, e) &&
                  Resolve(handle, "pa_simple_write", l.simple_write, e) &&
                  Resolve(handle, "pa_simple_drain", l.simple_drain, e) &&
                  Resolve(handle, "pa_simple_flush", l.simple_flush, e) &&
                  Resolve(handle, "pa_simple_get_latency", l.simple_get_latency, e);
  // The error texts are a nicety: without them a message gives the number.
  std::string ignored;
  if (void* pulse = Open(kPulseLibraryName, ignored); pulse != nullptr) {
    l.strerror = reinterpret_cast<const char* (*)(int)>(dlsym(pulse, "pa_strerror"));
  }
  return result;
}

}  // namespace

std::string PulseLibrary::ErrorText(int error) const {
  const char* text = strerror != nullptr ? strerror(error) : nullptr;
  if (text != nullptr && *text != '\0') return text;
  return "error " + std::to_string(error);
}

const PulseLibrary* Pulse(std::string* why) {
  static const Loaded loaded = Load();
  if (!loaded.loaded) {
    if (why != nullptr) *why = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace morsemid
