#pragma once

#include <span>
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

/// One row of a library's table: the name of a function (or variable) in
/// the shared library, and where its address goes in `Library`, the
/// struct of pointers the program calls through.
template <typename Library>
struct LibrarySymbol {
  const char* name;
  void (*store)(Library& library, void* address);
};

namespace shared_library_detail {
// Deduced rather than named: a function's attributes (warn_unused_result)
// do not survive as an explicit template argument.
template <typename Owner, typename Pointer>
Owner OwnerOf(Pointer Owner::*member);
template <typename Pointer>
void Store(Pointer& into, void* address) {
  into = reinterpret_cast<Pointer>(address);
}
}  // namespace shared_library_detail

/// The row for the member `pointer` of a library's struct, found under
/// `name`: `Symbol<&LameLibrary::init>("lame_init")`. The address is kept
/// as the member's own type.
template <auto pointer>
constexpr auto Symbol(const char* name) {
  using Library = decltype(shared_library_detail::OwnerOf(pointer));
  return LibrarySymbol<Library>{name, [](Library& library, void* address) {
                                  shared_library_detail::Store(library.*pointer, address);
                                }};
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

/// Opens the shared library `name` (kept loaded to the end of the program:
/// its functions are used until then) and looks up every row of `symbols`;
/// the first that is missing, or the loader's message, is the error.
template <typename Library>
LoadedLibrary<Library> LoadLibrary(const char* name, std::span<const LibrarySymbol<Library>> symbols) {
  LoadedLibrary<Library> result;
  void* handle = OpenSharedLibrary(name, result.error);
  if (handle == nullptr) return result;
  for (const LibrarySymbol<Library>& symbol : symbols) {
    void* address = FindSymbol(handle, name, symbol.name, result.error);
    if (address == nullptr) return result;
    symbol.store(result.library, address);
  }
  result.loaded = true;
  return result;
}

}  // namespace morsemid
