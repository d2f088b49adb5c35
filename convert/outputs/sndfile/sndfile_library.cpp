/*
 * Binds libsndfile at run time: a table pairs each member of the function struct with its exported
 * name, and one accessor loads the library on first use and hands out the filled struct.
 */
#include "convert/outputs/sndfile/sndfile_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against.
constexpr const char* kLibraryName = "libsndfile.so.1";

constexpr LibrarySymbol<SndfileLibrary> kSymbols[] = {
    Symbol<&SndfileLibrary::open_virtual>("sf_open_virtual"),
    Symbol<&SndfileLibrary::command>("sf_command"),
    Symbol<&SndfileLibrary::set_string>("sf_set_string"),
    Symbol<&SndfileLibrary::write_short>("sf_write_short"),
    Symbol<&SndfileLibrary::close>("sf_close"),
    Symbol<&SndfileLibrary::strerror>("sf_strerror"),
    Symbol<&SndfileLibrary::error_number>("sf_error_number"),
    Symbol<&SndfileLibrary::format_check>("sf_format_check"),
    Symbol<&SndfileLibrary::version_string>("sf_version_string"),
    Symbol<&SndfileLibrary::open>("sf_open"),
    Symbol<&SndfileLibrary::open_fd>("sf_open_fd"),
    Symbol<&SndfileLibrary::readf_float>("sf_readf_float"),
    Symbol<&SndfileLibrary::error>("sf_error"),
};

}  // namespace

const SndfileLibrary* Sndfile(std::string* why) {
  // The static is initialised once, even with several threads calling. If loading throws, the
  // initialisation does not count as done, so the next call runs it again.
  static const LoadedLibrary<SndfileLibrary> loaded = LoadLibrary<SndfileLibrary>(kLibraryName, kSymbols);
  return loaded.Found(why);
}

}  // namespace morsemid
