#pragma once

#include <string>
#include <string_view>

namespace morsemid {

/// Opens the shared library `name` for good (its functions are used until
/// the program ends), or gives nullptr with the loader's message in
/// `error` when it cannot be found. A loader that found it but had no
/// memory to load it throws std::bad_alloc ("Out of memory"): nothing is
/// missing then.
void* OpenSharedLibrary(const char* name, std::string& error);

/// Whether the dynamic loader's message (dlerror) says it found a library
/// but had no memory to load it (its own allocations, mapping the
/// library's segments, its thread-local storage), whichever library of the
/// chain it was: then nothing is missing.
bool LoaderLackedMemory(std::string_view loader_error);

/// The address of `symbol` in the opened `library` (named `library_name`
/// in the message), or nullptr with "libX.so.1 has no symbol" in `error`.
void* FindSymbol(void* library, const char* library_name, const char* symbol, std::string& error);

/// FindSymbol into a function pointer of the symbol's own type; false when
/// the library lacks it.
template <typename Function>
bool Resolve(void* library, const char* library_name, const char* symbol, Function& into,
             std::string& error) {
  void* found = FindSymbol(library, library_name, symbol, error);
  if (found == nullptr) return false;
  into = reinterpret_cast<Function>(found);
  return true;
}

/// A library's functions as loaded once, or why they could not be.
template <typename Library>
struct LoadedLibrary {
  Library library{};
  bool loaded = false;
  std::string error;

  /// The functions, or nullptr with the reason in `why` (where given).
  const Library* Found(std::string* why) const {
    if (!loaded) {
      if (why != nullptr) *why = error;
      return nullptr;
    }
    return &library;
  }
};

}  // namespace morsemid
