#pragma once

#include <sndfile.h>

#include <string>
#include <string_view>

namespace morsemid {

/// libsndfile's functions as the program uses them. The library (with its
/// codecs: FLAC, Vorbis, Opus, LAME, mpg123) is loaded only when an audio
/// file is asked for, so that a MIDI conversion starts as fast as ever
/// and runs on a machine without it.
struct SndfileLibrary {
  decltype(&sf_open_virtual) open_virtual;
  decltype(&sf_command) command;
  decltype(&sf_set_string) set_string;
  decltype(&sf_write_short) write_short;
  decltype(&sf_close) close;
  decltype(&sf_strerror) strerror;
  decltype(&sf_error_number) error_number;
  decltype(&sf_format_check) format_check;
  decltype(&sf_version_string) version_string;
  // Reading back (--decode).
  decltype(&sf_open) open;
  decltype(&sf_open_fd) open_fd;
  decltype(&sf_readf_float) readf_float;
  decltype(&sf_error) error;
};

/// The loaded library, or nullptr when it cannot be loaded; then `why`
/// (when given) says so. Loaded once; later calls return the same. When
/// the library is there but there was no memory to load it, that is no
/// missing library: it throws std::bad_alloc ("Out of memory"), and a
/// later call tries again.
const SndfileLibrary* Sndfile(std::string* why = nullptr);

}  // namespace morsemid
