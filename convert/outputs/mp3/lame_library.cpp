/*
 * Binds libmp3lame at run time, so the program can start without it and only needs it once an MP3
 * is wanted. The symbol table ties each function pointer of LameLibrary to its exported name, and
 * Lame hands both to the loader and gives callers the filled struct.
 */
#include "convert/outputs/mp3/lame_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

// The shared library's name for the ABI this program is built against.
constexpr const char* kLibraryName = "libmp3lame.so.0";

// The pointer types come from lame.h at compile time, but the names are plain strings that the
// compiler cannot check against the header. A function added to LameLibrary needs its row here as
// well, or its pointer is never looked up.
constexpr LibrarySymbol<LameLibrary> kSymbols[] = {
    Symbol<&LameLibrary::init>("lame_init"),
    Symbol<&LameLibrary::close>("lame_close"),
    Symbol<&LameLibrary::set_in_samplerate>("lame_set_in_samplerate"),
    Symbol<&LameLibrary::set_out_samplerate>("lame_set_out_samplerate"),
    Symbol<&LameLibrary::set_num_channels>("lame_set_num_channels"),
    Symbol<&LameLibrary::set_mode>("lame_set_mode"),
    Symbol<&LameLibrary::set_brate>("lame_set_brate"),
    Symbol<&LameLibrary::get_brate>("lame_get_brate"),
    Symbol<&LameLibrary::set_vbr>("lame_set_VBR"),
    Symbol<&LameLibrary::set_write_vbr_tag>("lame_set_bWriteVbrTag"),
    Symbol<&LameLibrary::set_write_id3tag_automatic>("lame_set_write_id3tag_automatic"),
    Symbol<&LameLibrary::init_params>("lame_init_params"),
    Symbol<&LameLibrary::get_encoder_delay>("lame_get_encoder_delay"),
    Symbol<&LameLibrary::get_framesize>("lame_get_framesize"),
    Symbol<&LameLibrary::get_frame_num>("lame_get_frameNum"),
    Symbol<&LameLibrary::encode_buffer>("lame_encode_buffer"),
    Symbol<&LameLibrary::encode_flush>("lame_encode_flush"),
    Symbol<&LameLibrary::get_lametag_frame>("lame_get_lametag_frame"),
    Symbol<&LameLibrary::set_errorf>("lame_set_errorf"),
    Symbol<&LameLibrary::set_debugf>("lame_set_debugf"),
    Symbol<&LameLibrary::set_msgf>("lame_set_msgf"),
    Symbol<&LameLibrary::tag_init>("id3tag_init"),
    Symbol<&LameLibrary::tag_set_title>("id3tag_set_title"),
    Symbol<&LameLibrary::tag_set_comment>("id3tag_set_comment"),
    Symbol<&LameLibrary::tag_set_album>("id3tag_set_album"),
    Symbol<&LameLibrary::tag_set_artist>("id3tag_set_artist"),
    Symbol<&LameLibrary::tag_set_track>("id3tag_set_track"),
    Symbol<&LameLibrary::get_id3v2_tag>("lame_get_id3v2_tag"),
    Symbol<&LameLibrary::get_id3v1_tag>("lame_get_id3v1_tag"),
};

}  // namespace

const LameLibrary* Lame(std::string* why) {
  // Initialised by the first call, even if several threads arrive together. A failed load is kept
  // too, so installing the library helps only after a restart.
  static const LoadedLibrary<LameLibrary> loaded = LoadLibrary<LameLibrary>(kLibraryName, kSymbols);
  return loaded.Found(why);
}

}  // namespace morsemid
