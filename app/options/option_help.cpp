#include "app/options/option_help.h"

#include <algorithm>
#include <optional>

#include "convert/midi/midi_file.h"
#include "convert/outputs/output_table.h"
#include "convert/text/text_preparation.h"
#include "convert/text/text_stream.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

// The row of `setting` of the first output that takes it, for --help's
// range and default.
const SettingRow& FirstRowOf(Setting setting) {
  for (const OutputHandler* handler : OutputHandlers()) {
    if (const SettingRow* row = handler->Takes(setting)) return *row;
  }
  static const SettingRow none{};
  return none;
}

// The outputs whose row of `setting` lists its values, or has a range
// other than the first output's (with `every`, all that take it): "Ogg
// Opus 8000, 12000, 16000, 24000 or 48000; MP3 ...".
std::string OwnValues(Setting setting, bool every = false) {
  const SettingRow& first = FirstRowOf(setting);
  std::string text;
  for (const OutputHandler* handler : OutputHandlers()) {
    const SettingRow* row = handler->Takes(setting);
    if (row == nullptr) continue;
    const bool own = !row->only.empty() || row->range.lowest != first.range.lowest ||
                     row->range.highest != first.range.highest;
    if (!own && !every) continue;
    if (!text.empty()) text += "; ";
    text += std::string(handler->description) + " " + ValuesText(*row);
    if (handler->bitrates_at != nullptr && setting == Setting::kBitrate) {
      text += " as its rate allows";
    }
  }
  return text;
}

// `text` wrapped to lines of `width` characters after `indent` blanks (the
// first line's indent is the caller's); a line end in `text` starts a new
// line, and blanks are kept as they stand.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
  std::string new_line(1, '\n');
  new_line.append(indent, ' ');
  std::string wrapped;
  std::size_t line_length = 0;
  bool line_started = false;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (line_started && !word.empty() && line_length + 1 + word.size() > width) {
      wrapped += new_line;
      line_length = 0;
      line_started = false;
    }
    if (line_started) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped += word;
    line_length += word.size();
    line_started = true;
    if (end < text.size() && text[end] == '\n') {
      wrapped += new_line;
      line_length = 0;
      line_started = false;
    }
    at = end + 1;
  }
  return wrapped;
}

}  // namespace

std::string SpeedRangeText(const SpeedRange& range) { return RangeText(range.lowest, range.highest); }

std::string SettingRangeText(Setting setting) {
  std::optional<SettingRange> span;
  for (const OutputHandler* handler : OutputHandlers()) {
    const SettingRow* row = handler->Takes(setting);
    if (row == nullptr) continue;
    if (!span) span = row->range;
    span->lowest = std::min(span->lowest, row->range.lowest);
    span->highest = std::max(span->highest, row->range.highest);
  }
  if (!span) return "";
  return RangeText(NumberText(span->lowest), NumberText(span->highest));
}

std::string FormatHelp() {
  std::string text = "the file to write, one of:";
  for (const OutputHandler* handler : OutputHandlers()) {
    if (!handler->writes_file()) continue;
    std::string name(handler->name);
    name.resize(std::max<std::size_t>(name.size() + 1, 6), ' ');
    text += "\n  " + name + std::string(handler->help);
  }
  return text;
}

std::string ToneHelp() {
  const SettingRow& tone = FirstRowOf(Setting::kTone);
  return "the pitch, " + ValuesText(tone) + " Hz (default " + NumberText(tone.range.fallback) +
         "; in a MIDI file the nearest key, " + NumberText(kDefaultToneHz) + " Hz being key " +
         std::to_string(kMorseKey) + ")";
}

std::string RateHelp() {
  const SettingRow& rate = FirstRowOf(Setting::kRate);
  return "audio sample rate, " + ValuesText(rate) + " (default " +
         NumberText(rate.range.fallback) + "; " + OwnValues(Setting::kRate) + ")";
}

std::string RiseHelp() {
  const SettingRow& rise = FirstRowOf(Setting::kRise);
  return "rise and fall of each tone, " + ValuesText(rise) + " ms (default " +
         NumberText(rise.range.fallback) + "), centred on the keying instants, at most a dot";
}

std::string BitrateHelp() {
  const SettingRow& bitrate = FirstRowOf(Setting::kBitrate);
  return "bitrate in kbit/s for " + FormatsTaking(Setting::kBitrate) + " (default " +
         NumberText(bitrate.range.fallback) + "; " + OwnValues(Setting::kBitrate, true) + ")";
}

std::string LongHelp() {
  return "a text of 1 byte to " + std::to_string(kMaxLongTextBytes >> 30) + " GiB instead of 1 to " +
         std::to_string(kMaxTextBytes) + " bytes, read piece by piece as it is keyed";
}

// `text` in the usage's column: from column 20, up to column 79.
std::string InColumn(const std::string& text) { return Wrapped(text, 19, 79 - 19); }

// What the program writes, from the table: the MIDI file, or one of the
// other files it knows.
std::string Introduction() {
  std::string others;
  for (const OutputHandler* handler : OutputHandlers()) {
    if (!handler->writes_file() || handler->is_default) continue;
    if (!others.empty()) others += ", ";
    others += handler->description;
  }
  return Wrapped("Turns a text file into a Standard MIDI File, or an audio file (" + others +
                     "), that sounds it as Morse code.",
                 0, 74) +
         "\n";
}

}  // namespace morsemid
