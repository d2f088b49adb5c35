/*
 * Binds libopus and libogg at run time: each table pairs the members of a struct of function
 * pointers with exported symbol names, and an accessor loads the library on its first call and
 * hands out the filled struct or nullptr. OpusUnwritableReason calls both accessors, so asking for
 * the reason also does the loading that later calls reuse.
 */
#include "convert/outputs/opus/opus_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared libraries' names for the ABIs this program is built against.
constexpr const char* kOpusName = "libopus.so.0";
constexpr const char* kOggName = "libogg.so.0";

// A function added to OpusLibrary needs its entry here as well, since the loader is given only
// this table.
constexpr LibrarySymbol<OpusLibrary> kOpusSymbols[] = {
    Symbol<&OpusLibrary::encoder_create>("opus_encoder_create"),
    Symbol<&OpusLibrary::encoder_destroy>("opus_encoder_destroy"),
    Symbol<&OpusLibrary::encoder_ctl>("opus_encoder_ctl"),
    Symbol<&OpusLibrary::encode_float>("opus_encode_float"),
    Symbol<&OpusLibrary::decoder_create>("opus_decoder_create"),
    Symbol<&OpusLibrary::decoder_destroy>("opus_decoder_destroy"),
    Symbol<&OpusLibrary::decode>("opus_decode"),
    Symbol<&OpusLibrary::version_string>("opus_get_version_string"),
    Symbol<&OpusLibrary::strerror>("opus_strerror"),
};

constexpr LibrarySymbol<OggLibrary> kOggSymbols[] = {
    Symbol<&OggLibrary::stream_init>("ogg_stream_init"),
    Symbol<&OggLibrary::stream_clear>("ogg_stream_clear"),
    Symbol<&OggLibrary::packetin>("ogg_stream_packetin"),
    Symbol<&OggLibrary::pageout>("ogg_stream_pageout"),
    Symbol<&OggLibrary::flush>("ogg_stream_flush"),
};

}  // namespace

const OpusLibrary* Opus(std::string* why) {
  // A function-local static is initialised once even when threads race here, and a failed result
  // is kept like a good one, so a library installed later is not seen until the program restarts.
  static const LoadedLibrary<OpusLibrary> loaded = LoadLibrary<OpusLibrary>(kOpusName, kOpusSymbols);
  return loaded.Found(why);
}

const OggLibrary* Ogg(std::string* why) {
  static const LoadedLibrary<OggLibrary> loaded = LoadLibrary<OggLibrary>(kOggName, kOggSymbols);
  return loaded.Found(why);
}

std::optional<std::string> OpusUnwritableReason() {
  std::string why;
  if (Opus(&why) == nullptr) {
    return "Ogg Opus files are written by libopus, which cannot be loaded (" + why +
           "); install it (Debian: libopus0)";
  }
  // Reached only when libopus loaded: with both absent, the message names libopus alone.
  if (Ogg(&why) == nullptr) {
    return "Ogg Opus files are written through libogg, which cannot be loaded (" + why +
           "); install it (Debian: libogg0)";
  }
  return std::nullopt;
}

}  // namespace morsemid
