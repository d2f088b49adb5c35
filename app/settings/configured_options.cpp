#include "app/settings/configured_options.h"

#include <array>

#include "app/options/option_help.h"
#include "app/options/output_options.h"
#include "convert/outputs/output_settings.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"

namespace morsemid {
namespace {

bool Always(const CommandLine&) { return true; }

bool Given(const CommandLine& line, std::string_view option) {
  for (const auto& [given, value] : line.typed) {
    if (given == option) return true;
  }
  return false;
}

// The configuration's format is for a run that writes a file whose format
// nothing else says: -o's extension, --print, --copy or --play without -o
// say otherwise.
bool FormatApplies(const CommandLine& line) {
  if (line.print || line.copy || (line.play && !line.output)) return false;
  return !line.output || HandlerForExtension(*line.output) == nullptr;
}

template <Setting setting>
bool OutputTakes(const CommandLine& line) {
  return ChosenFormat(line).Takes(setting) != nullptr;
}

// Whether some output takes `value` for `setting`: a rate of one codec's
// alone is a good value, for that codec.
std::optional<std::string> SettingProblem(const CommandLine& probe, Setting setting) {
  std::optional<std::string> first;
  for (const OutputHandler* handler : OutputHandlers()) {
    if (handler->Takes(setting) == nullptr) continue;
    const auto problem = CheckSettings(*handler, SettingsFrom(probe, *handler));
    if (!problem) return std::nullopt;
    if (!first) first = problem->message;
  }
  return first;
}

// The value alone, whatever the run: one that no run could take.
std::optional<std::string> ValueProblem(std::string_view option, const std::string& value) {
  CommandLine probe;
  ApplyOption(probe, option, value);
  if (probe.action == CommandLine::Action::kUsageError) return probe.error;
  if (option == "--wpm" && !kCommandLineWpmRange.Contains(*probe.wpm)) {
    return "the speed must be from " + SpeedRangeText(kCommandLineWpmRange) + " words per minute";
  }
  if (option == "--format" && HandlerNamed(value) == nullptr) {
    return "the format must be one of " + FormatNames();
  }
  for (const Setting setting : {Setting::kTone, Setting::kRate, Setting::kRise, Setting::kBitrate}) {
    if (option == OptionOf(setting)) return SettingProblem(probe, setting);
  }
  return std::nullopt;
}

// One key the configuration keeps: the long option it gives a default for
// (its name without the dashes), the kind of its value, and whether the
// run takes it. In the order they are applied: the format before the
// settings that depend on it.
struct KeptOption {
  std::string_view option;
  ConfigValue value;
  bool (*applies)(const CommandLine&);
};

constexpr std::array kKeptOptions = {
    KeptOption{"--wpm", ConfigValue::kWhole, Always},
    KeptOption{"--farnsworth", ConfigValue::kWhole, Always},
    KeptOption{"--word-space", ConfigValue::kWhole, Always},
    KeptOption{"--format", ConfigValue::kName, FormatApplies},
    KeptOption{"--tone", ConfigValue::kNumber, OutputTakes<Setting::kTone>},
    KeptOption{"--rise", ConfigValue::kNumber, OutputTakes<Setting::kRise>},
    KeptOption{"--rate", ConfigValue::kWhole, OutputTakes<Setting::kRate>},
    KeptOption{"--bitrate", ConfigValue::kWhole, OutputTakes<Setting::kBitrate>},
    KeptOption{"--jobs", ConfigValue::kWhole, Always},
};

std::string_view KeyOf(const KeptOption& kept) { return kept.option.substr(2); }

std::string Where(const ConfigReading& reading, const ConfigSetting& setting) {
  return reading.path + ":" + std::to_string(setting.line) + ": key '" + setting.key + "'";
}

}  // namespace

std::optional<ConfigValue> ConfigKeyValue(std::string_view key) {
  for (const KeptOption& kept : kKeptOptions) {
    if (KeyOf(kept) == key) return kept.value;
  }
  return std::nullopt;
}

std::optional<std::string> ApplyConfiguration(const ConfigReading& reading, CommandLine& line) {
  for (const ConfigSetting& setting : reading.settings) {
    const std::string option = "--" + setting.key;
    if (auto problem = ValueProblem(option, setting.value)) {
      return Where(reading, setting) + ": " + *problem;
    }
  }
  if (line.decoding.asked()) return std::nullopt;
  for (const KeptOption& kept : kKeptOptions) {
    for (const ConfigSetting& setting : reading.settings) {
      if (KeyOf(kept) != setting.key) continue;
      // The speed typed in either unit is the speed.
      const bool typed = Given(line, kept.option) || (kept.option == "--wpm" && Given(line, "--cpm"));
      if (typed || !kept.applies(line)) continue;
      if (kept.option == "--wpm") {
        line.preset_wpm = std::stoi(setting.value);
        continue;
      }
      ApplyOption(line, kept.option, setting.value);
      line.configured.emplace_back(std::string(kept.option), Where(reading, setting));
    }
  }
  return std::nullopt;
}

}  // namespace morsemid
