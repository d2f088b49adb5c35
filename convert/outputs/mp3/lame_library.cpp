/*
 * Finds libmp3lame when it is first asked for, and fills a table of function pointers through
 * which the encoder calls it. Lame keeps the outcome, good or bad, for the whole run.
 */
#include "convert/outputs/mp3/lame_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against.
constexpr const char* kLibraryName = "libmp3lame.so.0";

using Loaded = LoadedLibrary<LameLibrary>;

// Fills the table completely or reports it as not loaded, so that callers need not test single
// functions.
Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  void* handle = OpenSharedLibrary(kLibraryName, result.error);
  if (handle == nullptr) return result;
  LameLibrary& l = result.library;
  std::string& e = result.error;
  // The chain stops at the first function that cannot be resolved, and the pointers after it are
  // not filled in. The compiler cannot check a name given as a string against its field: each pair
  // must match by hand, and a field added to LameLibrary needs its own line here.
  result.loaded =
      Resolve(handle, kLibraryName, "lame_init", l.init, e) && Resolve(handle, kLibraryName, "lame_close", l.close, e) &&
      Resolve(handle, kLibraryName, "lame_set_in_samplerate", l.set_in_samplerate, e) &&
      Resolve(handle, kLibraryName, "lame_set_out_samplerate", l.set_out_samplerate, e) &&
      Resolve(handle, kLibraryName, "lame_set_num_channels", l.set_num_channels, e) &&
      Resolve(handle, kLibraryName, "lame_set_mode", l.set_mode, e) &&
      Resolve(handle, kLibraryName, "lame_set_brate", l.set_brate, e) &&
      Resolve(handle, kLibraryName, "lame_get_brate", l.get_brate, e) &&
      Resolve(handle, kLibraryName, "lame_set_VBR", l.set_vbr, e) &&
      Resolve(handle, kLibraryName, "lame_set_bWriteVbrTag", l.set_write_vbr_tag, e) &&
      Resolve(handle, kLibraryName, "lame_set_write_id3tag_automatic", l.set_write_id3tag_automatic, e) &&
      Resolve(handle, kLibraryName, "lame_init_params", l.init_params, e) &&
      Resolve(handle, kLibraryName, "lame_get_encoder_delay", l.get_encoder_delay, e) &&
      Resolve(handle, kLibraryName, "lame_get_framesize", l.get_framesize, e) &&
      Resolve(handle, kLibraryName, "lame_encode_buffer", l.encode_buffer, e) &&
      Resolve(handle, kLibraryName, "lame_encode_flush", l.encode_flush, e) &&
      Resolve(handle, kLibraryName, "lame_get_lametag_frame", l.get_lametag_frame, e) &&
      Resolve(handle, kLibraryName, "lame_set_errorf", l.set_errorf, e) &&
      Resolve(handle, kLibraryName, "lame_set_debugf", l.set_debugf, e) &&
      Resolve(handle, kLibraryName, "lame_set_msgf", l.set_msgf, e) &&
      Resolve(handle, kLibraryName, "id3tag_init", l.tag_init, e) &&
      Resolve(handle, kLibraryName, "id3tag_set_title", l.tag_set_title, e) &&
      Resolve(handle, kLibraryName, "lame_get_id3v2_tag", l.get_id3v2_tag, e) &&
      Resolve(handle, kLibraryName, "lame_get_id3v1_tag", l.get_id3v1_tag, e);
  return result;
}

}  // namespace

const LameLibrary* Lame(std::string* why) {
  // A function's static is initialized once, even when several threads arrive together. A failed
  // load is kept as well: later calls do not try again, so a library installed meanwhile is found
  // only by a new run.
  static const Loaded loaded = Load();
  return loaded.Found(why);
}

}  // namespace morsemid
