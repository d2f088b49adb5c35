#pragma once

#include <ogg/ogg.h>
#include <opus/opus.h>

#include <optional>
#include <string>

namespace morsemid {

/// libopus's functions as the program uses them: the encoder, and the
/// decoder that checks what it coded. Loaded only when
/// an Opus file is asked for.
struct OpusLibrary {
  decltype(&opus_encoder_create) encoder_create;
  decltype(&opus_encoder_destroy) encoder_destroy;
  decltype(&opus_encoder_ctl) encoder_ctl;
  decltype(&opus_encode_float) encode_float;
  decltype(&opus_decoder_create) decoder_create;
  decltype(&opus_decoder_destroy) decoder_destroy;
  decltype(&opus_decode) decode;
  decltype(&opus_get_version_string) version_string;
  decltype(&opus_strerror) strerror;
};

/// libogg's functions that lay the packets out in pages.
struct OggLibrary {
  decltype(&ogg_stream_init) stream_init;
  decltype(&ogg_stream_clear) stream_clear;
  decltype(&ogg_stream_packetin) packetin;
  decltype(&ogg_stream_pageout) pageout;
  decltype(&ogg_stream_flush) flush;
};

/// The loaded libraries, or nullptr when one cannot be loaded; then `why`
/// (when given) says so. Loaded once; later calls return the same.
const OpusLibrary* Opus(std::string* why = nullptr);
const OggLibrary* Ogg(std::string* why = nullptr);

/// Why Opus files cannot be written (libopus or libogg cannot be loaded),
/// or nothing.
std::optional<std::string> OpusUnwritableReason();

}  // namespace morsemid
