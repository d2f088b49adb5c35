#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/options/command_line.h"
#include "app/settings/config_file.h"

namespace morsemid {

/// The kind of value a key of the configuration takes, or nothing for a
/// key it does not keep. The keys are the long options a learner keeps,
/// without their dashes: wpm, farnsworth, word-space, format, tone, rise,
/// rate, bitrate, jobs.
std::optional<ConfigValue> ConfigKeyValue(std::string_view key);

/// Carries the configuration's settings into `line` (read from the
/// arguments, not yet checked) as defaults: an option the arguments give
/// keeps its value, and is not given twice. `wpm` only puts its speed into
/// the speed box (CommandLine::preset_wpm); `format` yields to -o's
/// extension and stays out of a run that writes no file; a tone, rate,
/// rise or bitrate stays out of an output that does not take it; reading
/// Morse back takes none of them. A value no output or speed could take is
/// the problem returned, naming the file, the line and the key; one given
/// is checked with the rest of the line, its message naming them too.
std::optional<std::string> ApplyConfiguration(const ConfigReading& reading, CommandLine& line);

}  // namespace morsemid
