/*
 * Finds, reads and checks the TOML configuration and hands its settings on as the text their
 * options would have on the command line. ReadConfig opens the file and reads it within a size
 * limit, then passes the text to ParseConfig, which asks the caller's `keys` for the kind of each
 * value. Failures are not thrown to the caller: they come back as a whole message in
 * ConfigReading::problem, with no settings beside it.
 */
#include "app/settings/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <toml++/toml.h>

#include "convert/files/regular_file.h"

namespace morsemid {
namespace {

constexpr const char* kProgramFolder = "morsemid";

// A configuration holds a few lines; one much larger is not one.
constexpr off_t kLargestConfig = 1 << 20;

std::string At(const std::string& path, int line) {
  return line > 0 ? path + ":" + std::to_string(line) + ": " : path + ": ";
}

std::string KindText(ConfigValue kind) {
  switch (kind) {
    case ConfigValue::kWhole: return "a whole number";
    case ConfigValue::kNumber: return "a number";
    case ConfigValue::kName: return "a string in quotes";
  }
  return "a value";
}

// The value as its option would be typed, or nothing when it is not of
// the key's kind.
std::optional<std::string> AsTyped(const toml::node& node, ConfigValue kind) {
  // An integer also serves a kNumber key, so 600 gives "600"; a fraction for a kWhole key falls
  // through to nothing.
  if (const auto* whole = node.as_integer(); whole != nullptr && kind != ConfigValue::kName) {
    return std::to_string(whole->get());
  }
  if (const auto* number = node.as_floating_point(); number != nullptr && kind == ConfigValue::kNumber) {
    const double value = number->get();
    // TOML can spell inf and nan; they are refused here, and the caller reports them as a value of
    // the wrong kind.
    if (!std::isfinite(value)) return std::nullopt;
    char text[64];
    // to_chars gives the shortest text that reads back as the same double, with a point whatever
    // the locale. It writes no terminating zero, so the string is built up to `end`.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return std::nullopt;
    return std::string(text, end);
  }
  if (const auto* name = node.as_string(); name != nullptr && kind == ConfigValue::kName) {
    return name->get();
  }
  return std::nullopt;
}

// Returns an empty string on success, else the reason. What was read so far stays in `into`, and
// ReadConfig uses its size to tell a file that is too large from a failed read.
std::string ReadAll(int fd, std::string& into) {
  char piece[16 * 1024];
  for (;;) {
    const ssize_t n = read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) return {};
    into.append(piece, static_cast<std::size_t>(n));
    // Checked after each piece, so memory use stays within one piece of the limit even if the file
    // grows while it is read.
    if (into.size() > static_cast<std::size_t>(kLargestConfig)) return "is too large for a configuration file";
  }
}

}  // namespace

std::optional<std::string> ConfigPath(
    const std::function<const char*(const char*)>& variable) {
  const char* config_home = variable("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME counts as unset, so the configuration never depends on the current
  // directory.
  if (config_home != nullptr && config_home[0] == '/') {
    base = config_home;
  } else {
    const char* home = variable("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + kProgramFolder + "/" + kConfigFileName;
}

ConfigReading ParseConfig(std::string_view text, const std::string& path,
                          const std::function<std::optional<ConfigValue>(std::string_view key)>& keys) {
  ConfigReading reading;
  reading.path = path;
  toml::table table;
  try {
    table = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    reading.problem = At(path, static_cast<int>(error.source().begin.line)) + "not TOML: " +
                      std::string(error.description());
    return reading;
  }
  // The table keeps its keys in order of their names: the settings and
  // the first problem go by the lines of the file.
  std::vector<std::pair<int, std::pair<std::string, const toml::node*>>> keys_in_order;
  for (auto&& [key, node] : table) {
    // The node pointers point into `table`, which must stay alive and unchanged until the loop
    // below is done.
    keys_in_order.push_back({static_cast<int>(key.source().begin.line), {std::string(key.str()), &node}});
  }
  std::sort(keys_in_order.begin(), keys_in_order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, key] : keys_in_order) {
    const auto& [name, node] = key;
    const std::optional<ConfigValue> kind = keys(name);
    if (!kind) {
      reading.problem = At(path, line) + "unknown key '" + name + "'";
      break;
    }
    std::optional<std::string> value = AsTyped(*node, *kind);
    if (!value) {
      reading.problem = At(path, line) + "key '" + name + "': the value must be " + KindText(*kind);
      break;
    }
    reading.settings.push_back({name, std::move(*value), line});
  }
  // Settings gathered before the faulty line are dropped too, so a caller never applies half a
  // configuration.
  if (!reading.problem.empty()) reading.settings.clear();
  return reading;
}

ConfigReading ReadConfig(const std::string& path, bool named,
                         const std::function<std::optional<ConfigValue>(std::string_view key)>& keys) {
  RegularFileOpening opening = OpenRegularFile(path, O_RDONLY);
  if (!opening.file.valid()) {
    ConfigReading reading;
    // No configuration of one's own is no fault; a file named that is
    // missing is.
    if (opening.error == ENOENT && !named) return reading;
    reading.path = path;
    reading.problem = "the configuration " + path + " " + opening.problem;
    // With EINVAL the problem text carries on the sentence after the path; for any other error it
    // is the reason, put after a colon.
    if (opening.error != EINVAL) reading.problem = "cannot read the configuration " + path + ": " + opening.problem;
    return reading;
  }
  std::string text;
  if (std::string problem = ReadAll(opening.file.get(), text); !problem.empty()) {
    ConfigReading reading;
    reading.path = path;
    reading.problem = text.size() > static_cast<std::size_t>(kLargestConfig)
                          ? "the configuration " + path + " " + problem
                          : "cannot read the configuration " + path + ": " + problem;
    return reading;
  }
  return ParseConfig(text, path, keys);
}

}  // namespace morsemid
