/*
 * Looks up, words and checks the settings of one output's row. CheckSettings walks the handler's
 * rows in order, reads each value with ValueOf, tests it with Allows and lets OutOfRange word the
 * first refusal, with the accepted values from ValuesText; the handler's own check comes last.
 * DefaultSettings reads the same rows through Takes. Nothing is kept between calls. A new Setting
 * needs a case in both WordsOf and ValueOf, which otherwise yield empty words and 0.
 */
#include "convert/outputs/output_handler.h"

#include "core/ascii_case.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// How a message names each setting's value and its unit.
struct SettingWords {
  std::string_view option;
  std::string_view noun;
  std::string_view unit;
};

SettingWords WordsOf(Setting setting) {
  switch (setting) {
    case Setting::kTone:
      return {"--tone", "tone", "Hz"};
    case Setting::kRate:
      return {"--rate", "sample rate", "Hz"};
    case Setting::kRise:
      return {"--rise", "rise", "ms"};
    case Setting::kBitrate:
      return {"--bitrate", "bitrate", "kbit/s"};
  }
  return {"", "", ""};
}

double ValueOf(const OutputSettings& settings, Setting setting) {
  switch (setting) {
    case Setting::kTone:
      return settings.tone_hz;
    case Setting::kRate:
      return settings.sample_rate;
    case Setting::kRise:
      return settings.rise_ms;
    case Setting::kBitrate:
      return settings.bitrate_kbps;
  }
  return 0;
}

// Range and list must both accept the value: with 8000, 12000, 16000, 24000 and 48000 listed,
// 44100 lies within 8000 to 48000 and is still refused. The listed ints compare exactly with a
// double, so 16000.5 matches none.
bool Allows(const SettingRow& row, double value) {
  if (!row.range.Contains(value)) return false;
  if (row.only.empty()) return true;
  for (const int allowed : row.only) {
    if (allowed == value) return true;
  }
  return false;
}

// "--tone 150: the tone must be from 200 to 2000 Hz"; the rate, which
// depends on the codec, and the bitrate, which may depend on the rate too,
// name the format: "--rate 96000: FLAC takes a sample rate of 8000 to
// 48000 Hz", "--bitrate 5: Ogg Opus at 48000 Hz takes 6 to 256 kbit/s".
std::string OutOfRange(const OutputHandler& handler, const OutputSettings& settings,
                       const SettingRow& row, double value) {
  const SettingWords words = WordsOf(row.setting);
  const std::string given = std::string(words.option) + " " + NumberText(value) + ": ";
  const std::string description(handler.description);
  switch (row.setting) {
    case Setting::kRate:
      return given + description + " takes a sample rate of " + ValuesText(row) + " Hz";
    case Setting::kBitrate:
      return given + description + " at " + std::to_string(settings.sample_rate) + " Hz takes " +
             ValuesText(row) + " kbit/s";
    case Setting::kTone:
    case Setting::kRise:
      break;
  }
  return given + "the " + std::string(words.noun) + " must be from " + ValuesText(row) + " " +
         std::string(words.unit);
}

}  // namespace

const SettingRow* OutputHandler::Takes(Setting setting) const {
  // The pointer leads into the handler's own rows, so it lasts only as long as they do.
  for (const SettingRow& row : settings) {
    if (row.setting == setting) return &row;
  }
  return nullptr;
}

std::string OutputHandler::Extension() const {
  if (extensions.empty()) return "";
  // Drops the point, so ".mid" gives "MID". Each extension must hold at least its point, since
  // substr(1) throws on an empty one.
  return AsciiUppercase(extensions.front().substr(1));
}

std::string OutputHandler::ShownAs() const {
  return shown_as.empty() ? Extension() : std::string(shown_as);
}

std::string_view OptionOf(Setting setting) { return WordsOf(setting).option; }

std::string ValuesText(const SettingRow& row) {
  if (row.only.empty()) return RangeText(NumberText(row.range.lowest), NumberText(row.range.highest));
  return JoinedWithOr(row.only);
}

std::optional<OptionProblem> CheckSettings(const OutputHandler& handler,
                                           const OutputSettings& settings) {
  // The row is copied, so that the bitrate range put in below stays out of the handler's shared
  // rows, while Allows and the message both see it.
  for (SettingRow row : handler.settings) {
    if (row.setting == Setting::kBitrate && handler.bitrates_at != nullptr) {
      // The rate passed on has been checked already only if the handler lists its rate row before
      // its bitrate row.
      row.range = handler.bitrates_at(settings.sample_rate);
    }
    const double value = ValueOf(settings, row.setting);
    if (!Allows(row, value)) {
      return OptionProblem{std::string(OptionOf(row.setting)),
                           OutOfRange(handler, settings, row, value)};
    }
  }
  // Reached only when every row has accepted its value, so a handler's check may count on values
  // within the rows.
  if (handler.check != nullptr) return handler.check(settings);
  return std::nullopt;
}

// A setting without a row keeps the value OutputSettings starts with. The bitrate comes from the
// row's own fallback; bitrates_at is not asked.
OutputSettings DefaultSettings(const OutputHandler& handler) {
  OutputSettings settings;
  if (const SettingRow* row = handler.Takes(Setting::kTone)) settings.tone_hz = row->range.fallback;
  if (const SettingRow* row = handler.Takes(Setting::kRate)) {
    settings.sample_rate = static_cast<int>(row->range.fallback);
  }
  if (const SettingRow* row = handler.Takes(Setting::kRise)) settings.rise_ms = row->range.fallback;
  if (const SettingRow* row = handler.Takes(Setting::kBitrate)) {
    settings.bitrate_kbps = static_cast<int>(row->range.fallback);
  }
  return settings;
}

}  // namespace morsemid
