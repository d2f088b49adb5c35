/*
 * Binds libopus and libogg at run time instead of at link time. Each loader opens one library by
 * its name and resolves the needed functions into a table of pointers, with the error text kept
 * beside it. The two accessors run their loader on the first call and answer from that stored
 * result from then on. The function at the end asks for both, libopus first, and turns the first
 * failure into a sentence for the user.
 */
#include "convert/outputs/opus/opus_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared libraries' names for the ABIs this program is built against.
constexpr const char* kOpusName = "libopus.so.0";
constexpr const char* kOggName = "libogg.so.0";

template <typename Library>
using Loaded = LoadedLibrary<Library>;

Loaded<OpusLibrary> LoadOpus() {
  Loaded<OpusLibrary> result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = OpenSharedLibrary(kOpusName, result.error);
  if (handle == nullptr) return result;
  OpusLibrary& l = result.library;
  std::string& e = result.error;
  // The && chain stops at the first name that fails to resolve, so `loaded` is true only when the
  // whole table is filled. After a failure the later pointers are left unassigned, so the table
  // must be reached through `Found`.
  result.loaded = Resolve(handle, kOpusName, "opus_encoder_create", l.encoder_create, e) &&
                  Resolve(handle, kOpusName, "opus_encoder_destroy", l.encoder_destroy, e) &&
                  Resolve(handle, kOpusName, "opus_encoder_ctl", l.encoder_ctl, e) &&
                  Resolve(handle, kOpusName, "opus_encode_float", l.encode_float, e) &&
                  Resolve(handle, kOpusName, "opus_decoder_create", l.decoder_create, e) &&
                  Resolve(handle, kOpusName, "opus_decoder_destroy", l.decoder_destroy, e) &&
                  Resolve(handle, kOpusName, "opus_decode", l.decode, e) &&
                  Resolve(handle, kOpusName, "opus_get_version_string", l.version_string, e) &&
                  Resolve(handle, kOpusName, "opus_strerror", l.strerror, e);
  return result;
}

Loaded<OggLibrary> LoadOgg() {
  Loaded<OggLibrary> result;
  void* handle = OpenSharedLibrary(kOggName, result.error);
  if (handle == nullptr) return result;
  OggLibrary& l = result.library;
  std::string& e = result.error;
  // Same rule as for libopus: one missing function leaves `loaded` false, even if the others were
  // found.
  result.loaded = Resolve(handle, kOggName, "ogg_stream_init", l.stream_init, e) &&
                  Resolve(handle, kOggName, "ogg_stream_clear", l.stream_clear, e) &&
                  Resolve(handle, kOggName, "ogg_stream_packetin", l.packetin, e) &&
                  Resolve(handle, kOggName, "ogg_stream_pageout", l.pageout, e) &&
                  Resolve(handle, kOggName, "ogg_stream_flush", l.flush, e);
  return result;
}

}  // namespace

const OpusLibrary* Opus(std::string* why) {
  // A function-local static is initialised once, even when several threads arrive together. A
  // failed load is kept as well, so a library installed while the program runs is not noticed
  // until the next start. The returned pointer refers into this static.
  static const Loaded<OpusLibrary> loaded = LoadOpus();
  return loaded.Found(why);
}

const OggLibrary* Ogg(std::string* why) {
  static const Loaded<OggLibrary> loaded = LoadOgg();
  return loaded.Found(why);
}

std::optional<std::string> OpusUnwritableReason() {
  std::string why;
  if (Opus(&why) == nullptr) {
    return "Ogg Opus files are written by libopus, which cannot be loaded (" + why +
           "); install it (Debian: libopus0)";
  }
  if (Ogg(&why) == nullptr) {
    return "Ogg Opus files are written through libogg, which cannot be loaded (" + why +
           "); install it (Debian: libogg0)";
  }
  return std::nullopt;
}

}  // namespace morsemid
