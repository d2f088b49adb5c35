#pragma once

#include <span>
#include <string>
#include <string_view>

#include "convert/option_problem.h"
#include "convert/outputs/output_handler.h"

namespace morsemid {

/// Every output, one row each, in the order --help lists them: the MIDI
/// file first, then the audio files, then --print.
std::span<const OutputHandler* const> OutputHandlers();

/// The first output that has `property` (&OutputHandler::plays_live,
/// &OutputHandler::prints, &OutputHandler::is_default): the table has one
/// of each. Throws std::logic_error where none has it.
const OutputHandler& OutputThat(bool OutputHandler::*property);

/// The output --format names (letter case ignored), or none. Only outputs
/// that write a file have a --format name.
const OutputHandler* HandlerNamed(std::string_view name);

/// The first output that lists the extension ending `path` (after its last
/// point, letter case ignored), or none: a name without an extension or
/// with one no output has. ".ogg" is Ogg Vorbis's first.
const OutputHandler* HandlerForExtension(std::string_view path);

/// Whether the extension ending `path` is one of `handler`'s.
bool HasExtensionOf(const OutputHandler& handler, std::string_view path);

/// The --format names for a message: "mid, wav, flac, ogg, opus, mp3".
std::string FormatNames();

/// The extensions of `handler`'s files, for a message: ".opus or .ogg".
std::string ExtensionsText(const OutputHandler& handler);

/// Every extension an output file may have, each once: ".mid, .wav,
/// .flac, .ogg, .opus or .mp3".
std::string ExtensionsText();

/// The --format names of the outputs that take `setting`, the last after
/// "or": "wav, flac, ogg, opus or mp3".
std::string FormatsTaking(Setting setting);

/// The --format names of the outputs that can be written into a pipe
/// (`-o -`), the last after "or": "mid, wav, ogg or opus".
std::string StreamingFormatNames();

/// A row added to the table while it lives, after the others: for an
/// output that is not built in (a test's own). Not for use while another
/// thread reads the table.
class OutputRegistration {
 public:
  explicit OutputRegistration(const OutputHandler& handler);
  ~OutputRegistration();
  OutputRegistration(const OutputRegistration&) = delete;
  OutputRegistration& operator=(const OutputRegistration&) = delete;

 private:
  const OutputHandler& handler_;
};

}  // namespace morsemid
