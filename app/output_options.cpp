/*
 * Checks the output options and puts them into a conversion request. OutputOptionsProblem comes
 * first: it returns the first fault as a message, or nothing. ApplyOutputOptions then relies on
 * that check and picks the format with ChosenFormat. Both build the audio settings through
 * SettingsOf, so the values checked are the values used.
 */
#include "app/output_options.h"

#include <cstdio>

#include "app/progress_line.h"
#include "convert/file_names.h"

namespace morsemid {
namespace {

// std::to_string writes six decimals, so 600 becomes "600.000000", then "600." and at last "600",
// while 700.5 stays "700.5". The erasing stops at the point, which keeps the zeros of the whole
// part.
std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Jobs left at 0 means that --jobs was not given, as a typed 0 is refused by OutputOptionsProblem.
AudioSettings SettingsOf(const CommandLine& command_line, const OutputFormat& format) {
  AudioSettings settings;
  settings.format = &format;
  settings.tone_hz = command_line.tone_hz.value_or(kDefaultToneHz);
  settings.sample_rate = command_line.sample_rate.value_or(kDefaultSampleRate);
  settings.rise_ms = command_line.rise_ms.value_or(kDefaultRiseMs);
  settings.bitrate_kbps = command_line.bitrate_kbps.value_or(kDefaultBitrateKbps);
  settings.jobs = command_line.jobs.value_or(0);
  return settings;
}

}  // namespace

// --format outranks the extension: with --format wav, -o x.mp3 still gives WAV. An unknown name
// falls through to MIDI without a message, which is why the check must run first.
const OutputFormat& ChosenFormat(const CommandLine& command_line) {
  if (command_line.format) {
    if (const OutputFormat* format = FormatByName(*command_line.format)) return *format;
  }
  if (command_line.output) {
    if (const OutputFormat* format = FormatByExtension(*command_line.output)) return *format;
  }
  return MidiFormat();
}

std::optional<std::string> OutputOptionsProblem(const CommandLine& command_line) {
  if (command_line.jobs && !(*command_line.jobs >= 1 && *command_line.jobs <= kMaxJobs)) {
    return "--jobs " + std::to_string(*command_line.jobs) + ": the threads must be from 1 to " +
           std::to_string(kMaxJobs);
  }
  if (command_line.format && FormatByName(*command_line.format) == nullptr) {
    return "--format " + *command_line.format + ": the format must be one of " + FormatNames();
  }
  // With --format given, the path may end in anything.
  if (!command_line.format && command_line.output &&
      FormatByExtension(*command_line.output) == nullptr) {
    return "-o " + *command_line.output +
           ": the extension names no format; end the name in .mid, .wav, .flac, .ogg, .opus "
           "or .mp3, or give --format";
  }
  // Both names are known to be good by now, so MIDI here is a real choice and not the fallback for
  // a mistyped name.
  const OutputFormat& format = ChosenFormat(command_line);
  if (format.is_midi()) {
    // The MIDI branch returns before CheckAudioSettings, so it tests the tone itself. The message
    // spells out the limits as text and has to change together with the constants.
    if (command_line.tone_hz &&
        !(*command_line.tone_hz >= kMinToneHz && *command_line.tone_hz <= kMaxToneHz)) {
      return "--tone " + Number(*command_line.tone_hz) +
             ": the tone must be from 200 to 2000 Hz";
    }
    // Only the first option found is named: --rate and --bitrate together report --rate.
    const char* audio_only = command_line.sample_rate ? "--rate"
                             : command_line.rise_ms   ? "--rise"
                             : command_line.bitrate_kbps ? "--bitrate"
                                                         : nullptr;
    if (audio_only != nullptr) {
      return std::string(audio_only) +
             " applies to audio files only: give --format wav, flac, ogg, opus or mp3";
    }
    return std::nullopt;
  }
  // This looks at the option itself, because the settings hold a default bitrate even for a format
  // without one.
  if (command_line.bitrate_kbps && !format.has_bitrate) {
    return "--bitrate: " + std::string(format.description) +
           " has no bitrate to set (MP3 and Opus have)";
  }
  return CheckAudioSettings(SettingsOf(command_line, format));
}

std::string AudioSummaryText(const OutputFormat& format, const KeyingSpeed& speed,
                             const AudioSummary& audio) {
  std::string text = std::string(format.description) + ", " + SpeedSummary(speed) + ", " +
                     PlayingTime(audio.seconds, true) + " of audio, " +
                     std::to_string(audio.bytes) + " bytes";
  if (audio.rise_shortened) {
    char rise[64];
    // %.3g keeps three significant digits, so 1.23456 prints as 1.23.
    std::snprintf(rise, sizeof rise, ", rise cut to %.3g ms (a dot)", audio.rise_ms);
    text += rise;
  }
  if (audio.bitrate_raised) {
    text += ", bitrate raised to " + std::to_string(audio.bitrate_kbps) +
            " kbit/s for the gapless tag";
  }
  return text;
}

void ApplyOutputOptions(const CommandLine& command_line, ConversionRequest& request) {
  const OutputFormat& format = ChosenFormat(command_line);
  request.format = &format;
  request.audio = SettingsOf(command_line, format);
  if (command_line.output) {
    request.output_name = *command_line.output;
    request.output_named = true;
  } else {
    // Needs request.input_name already set; the MIDI file gets its name this way too.
    request.output_name = OutputNameFor(request.input_name, format.extension);
    request.output_named = false;
  }
}

}  // namespace morsemid
