/*
 * Binds libFLAC's exported functions to the pointers in FlacLibrary at run time, so the encoder
 * code calls the library through that struct. The loader gets the symbol table on the first call
 * of Flac, and later calls answer from the same result.
 */
#include "convert/outputs/flac/flac_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// Each member's type comes from the libFLAC function it is declared with, so the name in its row
// has to be that same function's. For instance, get_state_string goes with the resolved variant.
constexpr LibrarySymbol<FlacLibrary> kSymbols[] = {
    Symbol<&FlacLibrary::encoder_new>("FLAC__stream_encoder_new"),
    Symbol<&FlacLibrary::encoder_delete>("FLAC__stream_encoder_delete"),
    Symbol<&FlacLibrary::set_channels>("FLAC__stream_encoder_set_channels"),
    Symbol<&FlacLibrary::set_bits_per_sample>("FLAC__stream_encoder_set_bits_per_sample"),
    Symbol<&FlacLibrary::set_sample_rate>("FLAC__stream_encoder_set_sample_rate"),
    Symbol<&FlacLibrary::set_compression_level>("FLAC__stream_encoder_set_compression_level"),
    Symbol<&FlacLibrary::set_blocksize>("FLAC__stream_encoder_set_blocksize"),
    Symbol<&FlacLibrary::set_metadata>("FLAC__stream_encoder_set_metadata"),
    Symbol<&FlacLibrary::init_stream>("FLAC__stream_encoder_init_stream"),
    Symbol<&FlacLibrary::process_interleaved>("FLAC__stream_encoder_process_interleaved"),
    Symbol<&FlacLibrary::finish>("FLAC__stream_encoder_finish"),
    Symbol<&FlacLibrary::get_state>("FLAC__stream_encoder_get_state"),
    Symbol<&FlacLibrary::get_state_string>("FLAC__stream_encoder_get_resolved_state_string"),
    Symbol<&FlacLibrary::metadata_new>("FLAC__metadata_object_new"),
    Symbol<&FlacLibrary::metadata_delete>("FLAC__metadata_object_delete"),
    Symbol<&FlacLibrary::comment_from_pair>(
        "FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair"),
    Symbol<&FlacLibrary::append_comment>("FLAC__metadata_object_vorbiscomment_append_comment"),
};

}  // namespace

const FlacLibrary* Flac(std::string* why) {
  // Initialised once, even when several threads make the first call together.
  static const LoadedLibrary<FlacLibrary> loaded = LoadLibrary<FlacLibrary>(kFlacLibraryName, kSymbols);
  return loaded.Found(why);
}

}  // namespace morsemid
