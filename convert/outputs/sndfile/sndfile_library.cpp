#include "convert/outputs/sndfile/sndfile_library.h"

#include <dlfcn.h>

#include <new>

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against.
constexpr const char* kLibraryName = "libsndfile.so.1";

struct Loaded {
  SndfileLibrary library{};
  bool loaded = false;
  std::string error;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& into, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string(kLibraryName) + " has no " + name;
    return false;
  }
  into = reinterpret_cast<Function>(symbol);
  return true;
}

Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    result.error = why != nullptr ? why : kLibraryName;
    if (LoaderLackedMemory(result.error)) throw std::bad_alloc();
    return result;
  }
  SndfileLibrary& l = result.library;
  std::string& e = result.error;
  result.loaded =
      Resolve(handle, "sf_open_virtual", l.open_virtual, e) &&
      Resolve(handle, "sf_command", l.command, e) && Resolve(handle, "sf_set_string", l.set_string, e) &&
      Resolve(handle, "sf_write_short", l.write_short, e) && Resolve(handle, "sf_close", l.close, e) &&
      Resolve(handle, "sf_strerror", l.strerror, e) &&
      Resolve(handle, "sf_error_number", l.error_number, e) &&
      Resolve(handle, "sf_format_check", l.format_check, e) &&
      Resolve(handle, "sf_version_string", l.version_string, e);
  return result;
}

}  // namespace

bool LoaderLackedMemory(std::string_view loader_error) {
  for (const std::string_view words : {"annot allocate memory", "failed to map segment",
                                       "cannot allocate TLS"}) {
    if (loader_error.find(words) != std::string_view::npos) return true;
  }
  return false;
}

const SndfileLibrary* Sndfile(std::string* why) {
  static const Loaded loaded = Load();
  if (!loaded.loaded) {
    if (why != nullptr) *why = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace morsemid
