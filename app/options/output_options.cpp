/*
 * Turns a parsed command line into the request a conversion runs on. RequestFrom sets the input
 * name first and then calls ApplyOutputOptions, which picks the output with ChosenFormat, fills
 * its settings with SettingsFrom and decides the output's name. The spacing, caption, chapter and
 * band options then add their parts to the same request. Values are not checked here: the command
 * line is expected to have passed CheckCommandLine.
 */
#include "app/options/output_options.h"

#include <cstdio>

#include "app/options/band_options.h"
#include "app/options/caption_options.h"
#include "app/batch/progress_line.h"
#include "convert/files/file_names.h"
#include "convert/outputs/output_table.h"
#include "convert/timing/speed_table.h"

namespace morsemid {

// The first match wins: --print, then live playing, then --format, then the extension. With --play
// and -o x.mp3 the live branch is skipped, so the extension decides. A name or extension that
// matches nothing falls through to the default output instead of failing.
const OutputHandler& ChosenFormat(const CommandLine& command_line) {
  if (command_line.print) return OutputThat(&OutputHandler::prints);
  // A drill plays on the sound server alone.
  if ((command_line.play || command_line.drill()) && !command_line.output) {
    return OutputThat(&OutputHandler::plays_live);
  }
  if (command_line.format) {
    if (const OutputHandler* format = HandlerNamed(*command_line.format)) return *format;
  }
  if (command_line.output) {
    if (const OutputHandler* format = HandlerForExtension(*command_line.output)) return *format;
  }
  return OutputThat(&OutputHandler::is_default);
}

// Starts from the handler's own defaults, so an option left out keeps the value that suits this
// output. Out-of-range values pass through unchanged, since the settings check calls this function
// to get the values it tests.
OutputSettings SettingsFrom(const CommandLine& command_line, const OutputHandler& handler) {
  OutputSettings settings = DefaultSettings(handler);
  if (command_line.tone_hz) settings.tone_hz = *command_line.tone_hz;
  if (command_line.sample_rate) settings.sample_rate = *command_line.sample_rate;
  if (command_line.rise_ms) settings.rise_ms = *command_line.rise_ms;
  if (command_line.bitrate_kbps) settings.bitrate_kbps = *command_line.bitrate_kbps;
  if (command_line.jobs) settings.jobs = *command_line.jobs;
  return settings;
}

std::string AudioSummaryText(const OutputHandler& format, const KeyingSpeed& speed,
                             const AudioSummary& audio) {
  std::string text = std::string(format.description) + ", " + SpeedSummary(speed) + ", " +
                     PlayingTime(audio.seconds, true) + " of audio, " +
                     std::to_string(audio.bytes) + " bytes";
  if (audio.rise_shortened) {
    char rise[64];
    // Three significant digits: 2.4 prints as 2.4, and 1.23456 as 1.23.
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
  const OutputHandler& format = ChosenFormat(command_line);
  request.format = &format;
  request.play = command_line.play;
  request.settings = SettingsFrom(command_line, format);
  // A path from -o is kept even with --play, so one request can both sound the text and name a
  // file.
  if (command_line.output) {
    request.output_name = *command_line.output;
    request.output_named = true;
  } else if (!format.writes_file()) {
    // Clearing drops a name left in a request that is filled again.
    request.output_name.clear();
    request.output_named = false;
  } else {
    // The name is derived from request.input_name, which must therefore be set before this call.
    request.output_name = OutputNameFor(request.input_name, format.Extension());
    request.output_named = false;
  }
}

ConversionRequest RequestFrom(const CommandLine& command_line, const std::string& input,
                              const std::string& input_as_typed) {
  ConversionRequest request;
  request.input_name = input;
  request.input_as_typed = input_as_typed;
  if (command_line.wpm) request.wpm = *command_line.wpm;
  // The request holds words per minute only, so --cpm is converted.
  if (command_line.cpm) request.wpm = WpmFromCpm(*command_line.cpm);
  ApplyOutputOptions(command_line, request);
  // Without a speed given, the spacing waits for the speed: the screens'
  // box, a printed lesson's.
  if (command_line.wpm || command_line.cpm) ApplySpacingOptions(command_line, request);
  request.reading = command_line.reading;
  ApplyCaptionOptions(command_line, request);
  ApplyChapterOptions(command_line, request);
  ApplyBandOptions(command_line, request);
  if (command_line.speak) {
    // Without --voice, the SpeechRequest keeps the voice it was built with. The lesson's kind is
    // dereferenced only for a generated text, because kind() can be null.
    SpeechRequest speech;
    if (command_line.voice) speech.voice = *command_line.voice;
    // The words of a text or a word list are said; groups and calls spelt.
    speech.whole_words = !command_line.generated() || command_line.lesson.kind()->whole_words;
    request.speech = speech;
  }
  request.repeat = command_line.repeat.value_or(kFewestRepeats);
  // The configuration read is no file to write over.
  if (!command_line.config_read.empty()) {
    request.files_read.push_back({"the configuration " + command_line.config_read, command_line.config_read, false});
  }
  return request;
}

}  // namespace morsemid
