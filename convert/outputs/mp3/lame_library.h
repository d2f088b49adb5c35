#pragma once

#include <lame/lame.h>

#include <string>

namespace morsemid {

/// libmp3lame's functions as the program uses them: the MP3 encoder,
/// driven directly so that its frames, its delay and its gapless tag are
/// in the program's hands. Loaded only when an MP3 file is asked for.
struct LameLibrary {
  decltype(&lame_init) init;
  decltype(&lame_close) close;
  decltype(&lame_set_in_samplerate) set_in_samplerate;
  decltype(&lame_set_out_samplerate) set_out_samplerate;
  decltype(&lame_set_num_channels) set_num_channels;
  decltype(&lame_set_mode) set_mode;
  decltype(&lame_set_brate) set_brate;
  decltype(&lame_get_brate) get_brate;
  decltype(&lame_set_VBR) set_vbr;
  decltype(&lame_set_bWriteVbrTag) set_write_vbr_tag;
  decltype(&lame_set_write_id3tag_automatic) set_write_id3tag_automatic;
  decltype(&lame_init_params) init_params;
  decltype(&lame_get_encoder_delay) get_encoder_delay;
  decltype(&lame_get_framesize) get_framesize;
  decltype(&lame_get_frameNum) get_frame_num;
  decltype(&lame_encode_buffer) encode_buffer;
  decltype(&lame_encode_flush) encode_flush;
  decltype(&lame_get_lametag_frame) get_lametag_frame;
  decltype(&lame_set_errorf) set_errorf;
  decltype(&lame_set_debugf) set_debugf;
  decltype(&lame_set_msgf) set_msgf;
  decltype(&::id3tag_init) tag_init;
  decltype(&::id3tag_set_title) tag_set_title;
  decltype(&::id3tag_set_comment) tag_set_comment;
  decltype(&::id3tag_set_album) tag_set_album;
  decltype(&::id3tag_set_artist) tag_set_artist;
  decltype(&::id3tag_set_track) tag_set_track;
  decltype(&lame_get_id3v2_tag) get_id3v2_tag;
  decltype(&lame_get_id3v1_tag) get_id3v1_tag;
};

/// The loaded library, or nullptr when it cannot be loaded; then `why`
/// (when given) says so. Loaded once; later calls return the same.
const LameLibrary* Lame(std::string* why = nullptr);

}  // namespace morsemid
