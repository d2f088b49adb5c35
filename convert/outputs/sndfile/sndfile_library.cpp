#include "convert/outputs/sndfile/sndfile_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against.
constexpr const char* kLibraryName = "libsndfile.so.1";

using Loaded = LoadedLibrary<SndfileLibrary>;

Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = OpenSharedLibrary(kLibraryName, result.error);
  if (handle == nullptr) return result;
  SndfileLibrary& l = result.library;
  std::string& e = result.error;
  result.loaded =
      Resolve(handle, kLibraryName, "sf_open_virtual", l.open_virtual, e) &&
      Resolve(handle, kLibraryName, "sf_command", l.command, e) && Resolve(handle, kLibraryName, "sf_set_string", l.set_string, e) &&
      Resolve(handle, kLibraryName, "sf_write_short", l.write_short, e) && Resolve(handle, kLibraryName, "sf_close", l.close, e) &&
      Resolve(handle, kLibraryName, "sf_strerror", l.strerror, e) &&
      Resolve(handle, kLibraryName, "sf_error_number", l.error_number, e) &&
      Resolve(handle, kLibraryName, "sf_format_check", l.format_check, e) &&
      Resolve(handle, kLibraryName, "sf_version_string", l.version_string, e) &&
      Resolve(handle, kLibraryName, "sf_open", l.open, e) && Resolve(handle, kLibraryName, "sf_open_fd", l.open_fd, e) &&
      Resolve(handle, kLibraryName, "sf_readf_float", l.readf_float, e) && Resolve(handle, kLibraryName, "sf_error", l.error, e);
  return result;
}

}  // namespace

const SndfileLibrary* Sndfile(std::string* why) {
  static const Loaded loaded = Load();
  return loaded.Found(why);
}

}  // namespace morsemid
