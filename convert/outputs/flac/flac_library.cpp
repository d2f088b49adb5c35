/*
 * Looks up libFLAC's functions at run time and keeps them as one table of function pointers. The
 * first call of Flac opens the library and resolves the symbols in turn; the outcome, good or bad,
 * stays in a static that later calls read. A failed load is therefore not tried again while the
 * program runs.
 */
#include "convert/outputs/flac/flac_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

using Loaded = LoadedLibrary<FlacLibrary>;

Loaded Load() {
  Loaded result;
  // Kept loaded to the end of the program: its functions are used until
  // then.
  const char* name = kFlacLibraryName;
  void* handle = OpenSharedLibrary(name, result.error);
  if (handle == nullptr) return result;
  FlacLibrary& l = result.library;
  std::string& e = result.error;
  // The chain stops at the first symbol that does not resolve, so loaded becomes true only when
  // the whole table is filled. After a failure the later pointers were not looked up, and the
  // table must not be called through.
  result.loaded =
      Resolve(handle, name, "FLAC__stream_encoder_new", l.encoder_new, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_delete", l.encoder_delete, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_channels", l.set_channels, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_bits_per_sample", l.set_bits_per_sample, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_sample_rate", l.set_sample_rate, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_compression_level", l.set_compression_level,
              e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_blocksize", l.set_blocksize, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_set_metadata", l.set_metadata, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_init_stream", l.init_stream, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_process_interleaved", l.process_interleaved, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_finish", l.finish, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_get_state", l.get_state, e) &&
      Resolve(handle, name, "FLAC__stream_encoder_get_resolved_state_string", l.get_state_string,
              e) &&
      Resolve(handle, name, "FLAC__metadata_object_new", l.metadata_new, e) &&
      Resolve(handle, name, "FLAC__metadata_object_delete", l.metadata_delete, e) &&
      Resolve(handle, name, "FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair",
              l.comment_from_pair, e) &&
      Resolve(handle, name, "FLAC__metadata_object_vorbiscomment_append_comment", l.append_comment,
              e);
  return result;
}

}  // namespace

const FlacLibrary* Flac(std::string* why) {
  // A function-local static is initialized once even when several threads arrive together: the
  // others wait until Load has returned.
  static const Loaded loaded = Load();
  return loaded.Found(why);
}

}  // namespace morsemid
