#pragma once

#include <string>
#include <string_view>

#include "convert/decode/elements/key_event.h"

namespace morsemid {

/// Whether `name` names a file of key events: it ends in ".events" (in
/// any case).
bool IsKeyEventFile(std::string_view name);

/// Reads the key events of the file `path` into `sink` (finishing it):
/// one a line, "SECONDS down" or "SECONDS up" (SECONDS a number from 0,
/// never less than the line before; blanks around the words), blank
/// lines and lines starting with "#" left out. A line longer than
/// kLongestLine, a line that is none of these, a time going back, or a
/// file that cannot be read is an ErrorStop that names the line.
void ReadKeyEvents(const std::string& path, KeyEventSink& sink);

/// The longest line of a key-event file, in bytes.
inline constexpr std::size_t kLongestEventLine = 1024;

}  // namespace morsemid
