/*
 * Wraps dlopen and dlsym so that a failure comes back as text in the caller's error string, except
 * a lack of memory, which is thrown.
 */
#include "core/shared_library.h"

#include <dlfcn.h>

#include <new>

namespace morsemid {

void* OpenSharedLibrary(const char* name, std::string& error) {
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    // Without a message from the loader, the library's name is the error.
    error = why != nullptr ? why : name;
    if (LoaderLackedMemory(error)) throw std::bad_alloc();
  }
  return handle;
}

bool LoaderLackedMemory(std::string_view loader_error) {
  // The first letter is left out so that "Cannot" and "cannot" both match.
  for (const std::string_view words : {"annot allocate memory", "failed to map segment",
                                       "cannot allocate TLS"}) {
    if (loader_error.find(words) != std::string_view::npos) return true;
  }
  return false;
}

void* FindSymbol(void* library, const char* library_name, const char* symbol, std::string& error) {
  void* found = dlsym(library, symbol);
  if (found == nullptr) error = std::string(library_name) + " has no " + symbol;
  return found;
}

}  // namespace morsemid
