#pragma once

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <string>

namespace morsemid {

/// libFLAC's functions as the program uses them: the stream encoder, driven
/// directly so that its frames are in the program's hands (to be joined
/// when pieces are encoded on several cores), and the Vorbis comment that
/// carries the title. Loaded only when a FLAC file is asked for.
struct FlacLibrary {
  decltype(&FLAC__stream_encoder_new) encoder_new;
  decltype(&FLAC__stream_encoder_delete) encoder_delete;
  decltype(&FLAC__stream_encoder_set_channels) set_channels;
  decltype(&FLAC__stream_encoder_set_bits_per_sample) set_bits_per_sample;
  decltype(&FLAC__stream_encoder_set_sample_rate) set_sample_rate;
  decltype(&FLAC__stream_encoder_set_compression_level) set_compression_level;
  decltype(&FLAC__stream_encoder_set_blocksize) set_blocksize;
  decltype(&FLAC__stream_encoder_set_metadata) set_metadata;
  decltype(&FLAC__stream_encoder_init_stream) init_stream;
  decltype(&FLAC__stream_encoder_process_interleaved) process_interleaved;
  decltype(&FLAC__stream_encoder_finish) finish;
  decltype(&FLAC__stream_encoder_get_state) get_state;
  decltype(&FLAC__stream_encoder_get_resolved_state_string) get_state_string;
  decltype(&FLAC__metadata_object_new) metadata_new;
  decltype(&FLAC__metadata_object_delete) metadata_delete;
  decltype(&FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair) comment_from_pair;
  decltype(&FLAC__metadata_object_vorbiscomment_append_comment) append_comment;
};

/// The shared library's name for the ABI this program is built against.
inline constexpr const char* kFlacLibraryName = "libFLAC.so.12";

/// The loaded library, or nullptr when it cannot be loaded; then `why`
/// (when given) says so. Loaded once; later calls return the same.
const FlacLibrary* Flac(std::string* why = nullptr);

}  // namespace morsemid
