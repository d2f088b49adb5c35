#pragma once

#include <functional>
#include <ostream>
#include <string_view>

#include "app/decode/decode_options.h"
#include "convert/decode/decode_sound.h"

namespace morsemid {

struct CommandLine;
class KeyInput;
class TerminalKeys;

/// Keys live from `input`: a straight key's moves, or a paddle's through
/// an iambic keyer (mode B) at --wpm, go to the decoder as they come, timed
/// as they are read, and sound the sidetone (at --tone) through the sound
/// server. Without a server to reach, the keying goes on silent, with a
/// warning on `err`. Ends at Esc (read from `keys` unless the terminal is
/// the key), at the end of the input, or with a signal (ProgramEnd).
HeardMorse KeyLive(const CommandLine& line, KeyInput& input, TerminalKeys& keys,
                   const std::function<void(std::string_view)>& shown, std::ostream& err);

}  // namespace morsemid
