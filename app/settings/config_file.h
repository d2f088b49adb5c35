#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// The configuration file's name in the program's folder of the XDG
/// configuration directory.
inline constexpr const char* kConfigFileName = "config.toml";

/// The kind of value a key of the configuration takes.
enum class ConfigValue {
  kWhole,   // an integer: wpm = 20
  kNumber,  // an integer or a fraction: tone = 600.5
  kName,    // a string: format = "mp3"
};

/// One setting the configuration file gives: its key, its value as the
/// option would be typed ("20", "600.5", "mp3"), and the line it stands on.
struct ConfigSetting {
  std::string key;
  std::string value;
  int line = 0;
  bool operator==(const ConfigSetting&) const = default;
};

/// The settings of a configuration file, or why it cannot be used.
struct ConfigReading {
  /// The file read, as the messages name it; empty when none was.
  std::string path;
  std::vector<ConfigSetting> settings;
  /// Empty when the file could be used (or there is none); else the whole
  /// message, naming the file, the line and the key where it can.
  std::string problem;
};

/// The configuration file's path from the environment (`variable` looks
/// one up, nullptr when unset): $XDG_CONFIG_HOME/morsemid/config.toml, or
/// $HOME/.config/morsemid/config.toml when XDG_CONFIG_HOME is unset, empty
/// or not absolute. Nothing without either.
std::optional<std::string> ConfigPath(
    const std::function<const char*(const char*)>& variable);

/// The settings `text`, the contents of the TOML file `path`, gives. Each
/// key must be one of `keys` (its kind of value beside it); anything else
/// (another key, a table, a value of another kind, a syntax error) is a
/// problem naming the file, the line and the key.
ConfigReading ParseConfig(std::string_view text, const std::string& path,
                          const std::function<std::optional<ConfigValue>(std::string_view key)>& keys);

/// Reads the configuration file at `path` and parses it (ParseConfig). A
/// missing file is no configuration, unless `named` (--config FILE), when
/// it is a problem; so is a file that cannot be read, is too large, or is
/// not a regular file (a named pipe, a device, a folder: refused without
/// waiting).
ConfigReading ReadConfig(const std::string& path, bool named,
                         const std::function<std::optional<ConfigValue>(std::string_view key)>& keys);

}  // namespace morsemid
